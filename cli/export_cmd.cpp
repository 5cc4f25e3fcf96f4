// memora-ical export: the active reminder file as one calendar (standard output or -o
// FILE), or as a vdir (--vdir DIR: one .ics file per reminder, named by its UID). Export
// only reads the data directory, so it needs no run lock and works while memora runs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "ical/event_out.h"
#include "platform/files.h"
#include "sync/vdir.h"

namespace memora::ical {

namespace {

namespace fs = std::filesystem;

constexpr const char* USAGE =
    "Usage: memora-ical [-C DIR] [-f NAME] export [-o FILE | --vdir DIR]\n"
    "The reminders of the active reminder file as iCalendar (RFC 5545).\n"
    "\n"
    "  -o, --output FILE   write one calendar to FILE (default: standard output)\n"
    "      --vdir DIR      write one .ics file per reminder into DIR, named by its UID;\n"
    "                      memora's earlier files there that no reminder makes any more\n"
    "                      are removed, every other file is left alone\n"
    "  -C, --directory DIR, -f, --file NAME, -h, --help   as for every command\n";

constexpr int OPT_VDIR = 1000;

std::string system_error_text(int err) { return std::strerror(err); }

// A reader sees the old file or the new one, never a part; the new file is as readable as
// any other file the user makes (0666 cut by the umask), whatever the old one was.
void write_calendar_file(const fs::path& target, const std::string& bytes) {
    try {
        platform::replace_file(target, bytes, platform::FileMode::under_umask(0666));
    } catch (const platform::ReplaceError& e) {
        throw Failure{"cannot write " + target.string() + ": " + system_error_text(e.err)};
    }
}

// The calendar text without its DTSTAMP lines: two exports of an unchanged reminder differ
// only there.
std::string without_stamp(const std::string& text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(pos, 8, "DTSTAMP:") != 0) out.append(text, pos, end - pos);
        pos = end;
    }
    return out;
}

// One file per reminder, through the vdir code sync uses (each item written atomically,
// one flush for the lot). A file whose reminder has not changed is left as it is (its
// DTSTAMP then says when the reminder last changed, and sync tools see nothing new);
// memora's files that no reminder makes any more go; other files stay.
void write_vdir(const fs::path& dir, std::vector<ExportedEvent>& events) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        throw Failure{"cannot write to " + dir.string() + ": not a directory"};
    Vdir vdir(dir);
    std::map<std::string, std::string> present;  // href -> etag
    for (const VdirFile& f : vdir.list()) present[f.href] = f.etag;

    std::set<std::string> names;
    std::vector<Vdir::Out> items;
    for (ExportedEvent& e : events) {
        const std::string name = Vdir::href_for(e.uid);
        names.insert(name);
        std::string text = calendar_text(std::span<const ComponentPtr>(&e.event, 1));
        const auto old = present.find(name);
        if (old != present.end() && without_stamp(vdir.read(name)) == without_stamp(text)) continue;
        items.push_back({name, std::move(text), old == present.end() ? "" : old->second});
    }
    vdir.write(items);

    const std::string prefix = UID_PREFIX;
    bool removed = false;
    for (const auto& [name, etag] : present)
        if (name.starts_with(prefix) && !names.count(name)) removed |= vdir.remove(name, etag);
    if (!items.empty() || removed) vdir.sync_directory();
}

void write_stdout(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw Failure{"cannot write to standard output: " + system_error_text(errno)};
}

}  // namespace

int export_command(CommandArgs& args) {
    std::string output, vdir;
    const OptionTable table{"o:",
                            {{"output", required_argument, nullptr, 'o'},
                             {"vdir", required_argument, nullptr, OPT_VDIR}}};
    const std::vector<std::string> operands =
        parse_command_line(args, table, USAGE, [&](int code, const char* arg) {
            if (code == 'o') output = arg;
            if (code == OPT_VDIR) vdir = arg;
        });
    if (!operands.empty())
        throw UsageError{"export takes no operand (\"" + operands.front() + "\")"};
    if (!output.empty() && !vdir.empty()) throw UsageError{"export takes -o or --vdir, not both"};

    DataDir data(args.common);
    data.require_files();
    ReminderBook book = data.load();
    std::vector<ExportedEvent> events =
        reminder_events(*book.table, book.count, data.today(), std::time(nullptr));

    if (!vdir.empty()) {
        write_vdir(vdir, events);
        return EXIT_OK;
    }
    std::vector<ComponentPtr> components;
    for (ExportedEvent& e : events) components.push_back(std::move(e.event));
    const std::string text = calendar_text(components);
    if (output.empty() || output == "-")
        write_stdout(text);
    else
        write_calendar_file(output, text);
    return EXIT_OK;
}

}  // namespace memora::ical
