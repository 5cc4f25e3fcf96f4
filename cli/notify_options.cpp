// notify's command line.
#include "cli/notify_options.h"

#include <cstring>

#include "notify/deliver.h"

namespace memora::ical {

// Cuts notify's arguments in two at --command: the words after it are copied as the program and
// its arguments, and the words before it go through the same parser that sync uses. The cut has to
// come first, because that parser is held off the program's words only by a shortened count. A
// leftover operand or a program that cannot be found ends in a UsageError.
const char* const NOTIFY_USAGE =
    "Usage: memora-ical notify [--once] [-C DIR] [-f NAME] [--command PROGRAM [ARG...]]\n"
    "Gives memora's alarms while memora is not open: each of today's reminders with a time\n"
    "and a warning rings once, at its time less the warning.\n"
    "\n"
    "  --once                  check the present minute, notify, and end (for cron)\n"
    "  --command PROGRAM [ARG...]\n"
    "                          run PROGRAM with its ARGs and the alarm's text as the last\n"
    "                          argument, without a shell; everything after --command is\n"
    "                          the program's, so it comes last\n"
    "  -C, --directory DIR     the data directory\n"
    "  -f, --file NAME         Personal, Business, Misc or Demo\n"
    "\n"
    "Without --command: a desktop notification through the session bus's notification\n"
    "server, chosen at each alarm; where there is none, a line on standard output and the\n"
    "terminal bell. --once ends with status 1 when an alarm could not be shown.\n"
    "A data directory that is not there or holds none of memora's files: status 66.\n";

NotifyOptions parse_notify_options(CommandArgs& args) {
    NotifyOptions options;
    // Split off --command and what follows before getopt sees it: getopt would otherwise
    // take the program's own options (notify-send -u critical) for notify's. The word after
    // -C or -f is their argument, never the split.
    int end = args.argc;
    for (int i = 1; i < args.argc; ++i) {
        const char* a = args.argv[i];
        // After "--" every word is an operand, so a --command there is not split off and is
        // refused below as an operand.
        if (!std::strcmp(a, "--")) break;
        if (!std::strcmp(a, "-C") || !std::strcmp(a, "-f") || !std::strcmp(a, "--directory") ||
            !std::strcmp(a, "--file")) {
            ++i;
            continue;
        }
        if (!std::strcmp(a, "--command") || !std::strncmp(a, "--command=", 10)) {
            end = i;
            // "--command" has nine characters, so a[9] is either the terminating zero or the '=';
            // "--command=prog -x" gives the words "prog" and "-x".
            if (a[9] == '=') options.command.emplace_back(a + 10);
            for (int j = i + 1; j < args.argc; ++j) options.command.emplace_back(args.argv[j]);
            // Catches both a final --command and "--command=" with nothing after it; empty words
            // later in the list are kept as arguments.
            if (options.command.empty() || options.command[0].empty())
                throw UsageError{"option --command needs a program"};
            break;
        }
    }
    // Shares argv but holds its own copy of common, so what -C and -f set must be copied back
    // after the parse.
    CommandArgs own{end, args.argv, args.common};
    // Above any character code, so it cannot collide with a short option's letter.
    constexpr int OPT_ONCE = 1000;
    const OptionTable table{"", {{"once", no_argument, nullptr, OPT_ONCE}}};
    const auto operands = parse_command_line(own, table, NOTIFY_USAGE, [&](int c, const char*) {
        if (c == OPT_ONCE) options.once = true;
    });
    args.common = own.common;
    if (!operands.empty()) throw UsageError{"notify takes no operand: \"" + operands[0] + "\""};
    if (!options.command.empty() && !find_program(options.command[0]))
        throw UsageError{"--command: no program \"" + options.command[0] + "\""};
    return options;
}

}  // namespace memora::ical
