// The command line and the data directory.
#include "ical/cli.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "model/active_file.h"
#include "model/calendar.h"
#include "model/config_file.h"
#include "model/error_texts.h"
#include "platform/errors.h"

namespace memora::ical {

namespace {

// Turns a command's arguments into options and opens the data directory they point at.
// parse_command_line fills args.common and returns the remaining words; a DataDir built from those
// options settles the directory, the reminder file and the configuration once, and load and save
// then work on that one file. A command that writes must call lock_for_writing before save. Bad
// arguments leave as UsageError, directory and file trouble as Failure.
constexpr int ERR_NOT_FOUND = 53;

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string file_failure(const std::string& what, const std::string& name, int number) {
    std::string line = what + " " + name + ": run-time error " + std::to_string(number);
    const std::string message = trimmed(error_message(number));
    // A message that itself says RUN TIME ERROR would repeat the line, so then, as for a blank
    // one, the number stands alone.
    if (!message.empty() && message.find("RUN TIME ERROR") == std::string::npos)
        line += " (" + message + ")";
    return line;
}

std::vector<std::string> parse_command_line(CommandArgs& args, const OptionTable& table,
                                            const char* usage,
                                            const std::function<void(int, const char*)>& on_option) {
    constexpr int OPT_HELP = 'h';
    // A copy, since the shared options are appended to the command's own. The all-zero entry ends
    // the list for getopt_long, so table.longopts must not bring one: whatever follows it would go
    // unseen.
    std::vector<option> longopts = table.longopts;
    longopts.push_back({"directory", required_argument, nullptr, 'C'});
    longopts.push_back({"file", required_argument, nullptr, 'f'});
    longopts.push_back({"help", no_argument, nullptr, OPT_HELP});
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
        const std::string shown =
            index >= 0 ? std::string("--") + longopts[index].name
                       : (optopt ? std::string("-") + static_cast<char>(optopt)
                                 : std::string(args.argv[optind - 1]));
        switch (c) {
            case 'C': args.common.dir = optarg; break;
            case 'f': args.common.file = reminder_file_index(optarg); break;
            case OPT_HELP:
                std::fputs(usage, stdout);
                std::exit(EXIT_OK);
            case ':': throw UsageError{"option " + shown + " needs an argument"};
            case '?':
                // An unknown long option leaves optopt 0, so the word just scanned is quoted
                // instead.
                throw UsageError{"unknown option " +
                                 (optopt ? std::string("-") + static_cast<char>(optopt)
                                         : std::string(args.argv[optind - 1]))};
            // The command's own codes land here, so they must differ from C, f and h; optarg is
            // null for an option without an argument.
            default: on_option(c, optarg); break;
        }
    }
    return {args.argv + optind, args.argv + args.argc};
}

int reminder_file_index(const std::string& name) {
    std::string n = lower(name);
    // "PERSONAL.DAT" becomes "personal"; a bare ".dat" is kept whole and matches as it stands.
    if (n.size() > 4 && n.substr(n.size() - 4) == ".dat") n.resize(n.size() - 4);
    for (std::size_t i = 0; i < REMINDER_FILES.size(); ++i) {
        const std::string file = lower(REMINDER_FILES[i].name);
        if (n == file.substr(0, file.size() - 4) || n == lower(REMINDER_FILES[i].title))
            return static_cast<int>(i);
    }
    throw UsageError{"no reminder file \"" + name +
                     "\" (choose Personal, Business, Misc or Demo)"};
}

int number_option(const char* option, const char* text, int lo, int hi) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would refuse a good
    // number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // end == text catches a text without digits, *end a tail as in "12x"; the range test comes
    // before the cast, so the int holds v exactly.
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi)
        throw UsageError{std::string("option ") + option + " takes a whole number from " +
                         std::to_string(lo) + " to " + std::to_string(hi)};
    return static_cast<int>(v);
}

DataDir::DataDir(const CommonOptions& common) {
    std::error_code ec;
    dir_ = common.dir.empty() ? std::filesystem::current_path(ec)
                              : std::filesystem::absolute(common.dir, ec);
    // ec is tested first because is_directory overwrites it.
    if (ec || !std::filesystem::is_directory(dir_, ec))
        throw Failure{"no data directory " + (common.dir.empty() ? std::string(".") : common.dir.string())};
    files_ = std::make_unique<platform::Files>(dir_);
    active_ = common.file ? reminder_file_at(*common.file) : read_active_file(*files_);
    cfg_ = read_config(*files_);
}

double DataDir::today() {
    // Worked out once, so a run that passes midnight keeps one date throughout.
    if (!today_) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        today_ = today_serial(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    }
    return *today_;
}

ReminderBook DataDir::load() {
    try {
        return load_reminder_book(*files_, active_.name);
    } catch (const RuntimeError& e) {
        // A reminder file that does not exist yet reads as an empty book; other errors stop the
        // command.
        if (e.number == ERR_NOT_FOUND) return ReminderBook{};
        throw Failure{file_failure("cannot read", active_.name, e.number)};
    }
}

void DataDir::lock_for_writing() {
    if (lock_) return;
    lock_ = std::make_unique<platform::RunLock>(dir_);
    if (lock_->busy()) {
        // Dropped on failure, so that a non-null lock_ means the lock is held, which save relies
        // on.
        lock_.reset();
        throw Failure{"memora is running in " + dir_.string()};
    }
}

void DataDir::save(ReminderBook& book) {
    if (!lock_) throw Failure{"internal: a save without the run lock"};
    try {
        save_reminder_book(*files_, active_.name, book);
    } catch (const RuntimeError& e) {
        throw Failure{file_failure("cannot write", active_.name, e.number)};
    }
}

}  // namespace memora::ical
