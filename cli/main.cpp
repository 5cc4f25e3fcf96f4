// memora-ical: the reminders of a memora data directory as iCalendar, an agenda for
// scripts, a background alarm and two-way sync with a vdir.
//   memora-ical [-C DIR] [-f NAME] COMMAND [OPTIONS] [ARGUMENTS]
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/commands.h"

#ifndef MEMORA_VERSION
#define MEMORA_VERSION "0"
#endif

namespace {

using namespace memora::ical;

constexpr const char* USAGE =
    "Usage: memora-ical [-C DIR] [-f NAME] COMMAND [OPTIONS] [ARGUMENTS]\n"
    "The reminders of a memora data directory as iCalendar, an agenda, alarms and sync.\n"
    "\n"
    "Commands:\n"
    "  export [-o FILE | --vdir DIR]   the reminders as iCalendar\n"
    "  import [--dry-run] FILE.ics|-   add the events of a calendar file\n"
    "  agenda [--days N] [--from DATE] [--format FORMAT | --json | --ics]\n"
    "                                  the reminders of the coming days, one a line\n"
    "  sync VDIR                       two-way sync with a vdir (for vdirsyncer)\n"
    "  notify [--once] [--command PROGRAM [ARG...]]\n"
    "                                  alarms while memora is not open\n"
    "\n"
    "Options for every command:\n"
    "  -C, --directory DIR   the data directory (default: $MEMORA_DIR, or else the\n"
    "                        current directory)\n"
    "  -f, --file NAME       Personal, Business, Misc or Demo (default: as ActFile.Dat says)\n"
    "  -h, --help            this text (after a command: that command's options)\n"
    "      --version         the version\n"
    "\n"
    "Exit status: 0 done, 1 a failure, 2 a usage error. See memora-ical(1).\n";

struct Command {
    const char* name;
    int (*run)(CommandArgs&);
};
constexpr Command COMMANDS[] = {
    {"export", export_command}, {"import", import_command}, {"agenda", agenda_command},
    {"sync", sync_command},     {"notify", notify_command},
};

// What a command prints goes through stdio's buffer, so a write that fails (a full disk,
// /dev/full) may show only when the buffer is emptied at the end. Checked once, on every
// way out (the std::exit after --help too): a command whose output was lost has failed.
// A command that failed has said why and ends 1 already; its lost output adds nothing.
bool failure_reported = false;

void check_standard_output() {
    if (failure_reported) return;
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    if (flushed && !std::ferror(stdout)) return;
    std::fprintf(stderr, "memora-ical: cannot write to standard output%s%s\n", err ? ": " : "",
                 err ? std::strerror(err) : "");
    std::_Exit(EXIT_FAILURE_STATUS);
}

int run(int argc, char** argv) {
    constexpr int OPT_VERSION = 1000;
    const option longopts[] = {{"directory", required_argument, nullptr, 'C'},
                               {"file", required_argument, nullptr, 'f'},
                               {"help", no_argument, nullptr, 'h'},
                               {"version", no_argument, nullptr, OPT_VERSION},
                               {nullptr, 0, nullptr, 0}};
    CommonOptions common;
    opterr = 0;
    // "+": stop at the command word; what follows is the command's.
    for (;;) {
        const int c = getopt_long(argc, argv, "+:C:f:h", longopts, nullptr);
        if (c == -1) break;
        switch (c) {
            case 'C':
                common.dir = optarg;
                break;
            case 'f':
                common.file = reminder_file_index(optarg);
                break;
            case 'h':
                std::fputs(USAGE, stdout);
                return EXIT_OK;
            case OPT_VERSION:
                std::printf("memora-ical %s\n", MEMORA_VERSION);
                return EXIT_OK;
            case ':':
                throw UsageError{std::string("option ") + argv[optind - 1] + " needs an argument"};
            default:
                throw UsageError{std::string("unknown option ") + argv[optind - 1]};
        }
    }
    if (optind >= argc) throw UsageError{"no command given"};
    const std::string word = argv[optind];
    for (const Command& command : COMMANDS) {
        if (word != command.name) continue;
        CommandArgs args{argc - optind, argv + optind, common};
        return command.run(args);
    }
    throw UsageError{"unknown command \"" + word + "\""};
}

}  // namespace

int main(int argc, char** argv) {
    // Number texts must never take a locale's decimal comma.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    std::atexit(check_standard_output);
    try {
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "memora-ical: %s\nTry 'memora-ical --help' for more information.\n",
                     e.message.c_str());
        return EXIT_USAGE;
    } catch (const Failure& e) {
        std::fprintf(stderr, "memora-ical: %s\n", e.message.c_str());
        failure_reported = true;
        return EXIT_FAILURE_STATUS;
    }
}
