// The command line.
#include "cli/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "model/active_file.h"

namespace memora::ical {

namespace {

// Turns a command's arguments into settings, calls to the command's own option handler, and a list
// of operands. The shared options are added to the command's table and handled in the getopt loop,
// where -f goes through the reminder file lookup; other codes go to the callback. Mistakes leave
// as UsageError, so a caller that gets a result has valid input. Names are compared after lowering
// A to Z only, whatever the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::vector<std::string> parse_command_line(
    CommandArgs& args, const OptionTable& table, const char* usage,
    const std::function<void(int, const char*)>& on_option) {
    constexpr int OPT_HELP = 'h';
    std::vector<option> longopts = table.longopts;
    longopts.push_back({"directory", required_argument, nullptr, 'C'});
    longopts.push_back({"file", required_argument, nullptr, 'f'});
    longopts.push_back({"help", no_argument, nullptr, OPT_HELP});
    // getopt_long finds the end of the table by this zero entry, so it must stay last.
    longopts.push_back({nullptr, 0, nullptr, 0});
    // A leading ':' makes getopt report a missing argument apart from an unknown option,
    // and keeps its own messages off standard error: ours say it in the house form.
    const std::string shortopts = ":C:f:h" + table.shortopts;
    optind = 0;  // a fresh scan: getopt's state is global and main scanned before us
    opterr = 0;
    for (;;) {
        int index = -1;
        const int c = getopt_long(args.argc, args.argv, shortopts.c_str(), longopts.data(), &index);
        if (c == -1) break;
        const std::string shown = index >= 0
                                      ? std::string("--") + longopts[index].name
                                      : (optopt ? std::string("-") + static_cast<char>(optopt)
                                                : std::string(args.argv[optind - 1]));
        switch (c) {
            case 'C':
                args.common.dir = optarg;
                break;
            case 'f':
                // Looked up at once, so a wrong name is reported before any later option is read.
                args.common.file = reminder_file_index(optarg);
                break;
            case OPT_HELP:
                std::fputs(usage, stdout);
                std::exit(EXIT_OK);
            case ':':
                throw UsageError{"option " + shown + " needs an argument"};
            case '?':
                throw UsageError{"unknown option " +
                                 (optopt ? std::string("-") + static_cast<char>(optopt)
                                         : std::string(args.argv[optind - 1]))};
            default:
                on_option(c, optarg);
                break;
        }
    }
    // By default getopt_long moves operands behind the options while it scans, so the words from
    // optind on are the operands in their given order.
    return {args.argv + optind, args.argv + args.argc};
}

int reminder_file_index(const std::string& name) {
    std::string n = lower(name);
    // "Personal.DAT" becomes "personal"; a bare ".dat" is left whole and so is not cut to an empty
    // name.
    if (n.size() > 4 && n.substr(n.size() - 4) == ".dat") n.resize(n.size() - 4);
    for (std::size_t i = 0; i < REMINDER_FILES.size(); ++i) {
        const std::string file = lower(REMINDER_FILES[i].name);
        if (n == file.substr(0, file.size() - 4) || n == lower(REMINDER_FILES[i].title))
            return static_cast<int>(i);
    }
    throw UsageError{"no reminder file \"" + name + "\" (choose Personal, Business, Misc or Demo)"};
}

int number_option(const char* option, const char* text, int lo, int hi) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old value would be taken for a
    // failure.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // No digits leaves end at text, and "12x" leaves it at the 'x'; both are refused. The range is
    // checked on the long, before the cast could cut it.
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi)
        throw UsageError{std::string("option ") + option + " takes a whole number from " +
                         std::to_string(lo) + " to " + std::to_string(hi)};
    return static_cast<int>(v);
}

}  // namespace memora::ical
