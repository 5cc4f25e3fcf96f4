// memora-ical sync VDIR: two-way sync of the active reminder file with a vdir, the
// directory of .ics items that vdirsyncer keeps in step with a CalDAV server
// (docs/sync.md). Quiet when nothing changed, so a cron job mails only news.
#include <cstdio>
#include <ctime>

#include "cli/commands.h"
#include "sync/run.h"

namespace memora::ical {

namespace {

constexpr const char* USAGE =
    "Usage: memora-ical [-C DIR] [-f NAME] sync [--force-delete] VDIR\n"
    "Two-way sync of the active reminder file with VDIR, a directory of .ics files\n"
    "(one item each) as vdirsyncer's filesystem storage keeps it. What was last synced\n"
    "is kept in a hidden state file in the data directory. A vdir belongs to one reminder\n"
    "file: name it with -f. See docs/sync.md.\n"
    "\n"
    "  --force-delete   go on when every item is gone from the vdir, or every reminder\n"
    "                   from the file: erase them on the other side too\n"
    "  -C, --directory DIR, -f, --file NAME, -h, --help   as for every command\n";

}  // namespace

int sync_command(CommandArgs& args) {
    SyncOptions options;
    const OptionTable table{"", {{"force-delete", no_argument, nullptr, 'F'}}};
    const auto operands = parse_command_line(args, table, USAGE, [&](int c, const char*) {
        if (c == 'F') options.force_delete = true;
    });
    if (operands.empty()) throw UsageError{"sync needs the vdir"};
    if (operands.size() > 1) throw UsageError{"sync takes one vdir"};
    DataDir data(args.common);
    const SyncReport r = run_sync(data, operands[0], data.today(), std::time(nullptr), options);
    for (const std::string& note : r.notes) std::fprintf(stderr, "memora-ical: %s\n", note.c_str());
    if (r.written || r.removed || r.added || r.erased)
        std::printf("sync: %d written to the vdir, %d removed from it; %d added to %s, %d erased\n",
                    r.written, r.removed, r.added, data.active().name.c_str(), r.erased);
    return EXIT_OK;
}

}  // namespace memora::ical
