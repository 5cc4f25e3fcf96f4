// memora-ical's command line: the ways a command fails, the options every command takes
// (-C DIR, -f NAME, --help), and the data directory a command works on.
//
// Exit status: 0 success, 1 a failure (Failure), 2 a usage error (UsageError). Every
// message goes to standard error as "memora-ical: ...".
#pragma once
#include <getopt.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/reminder.h"
#include "model/reminder_file.h"
#include "platform/files.h"
#include "platform/run_lock.h"

namespace memora::ical {

// A mistake on the command line: the message, then a pointer to --help; status 2.
struct UsageError {
    std::string message;
};
// The command could not do its work: the message; status 1.
struct Failure {
    std::string message;
};

inline constexpr int EXIT_OK = 0, EXIT_FAILURE_STATUS = 1, EXIT_USAGE = 2;

// The options common to every command.
struct CommonOptions {
    std::filesystem::path dir;  // -C DIR; empty means the current directory
    std::optional<int> file;    // -f NAME: index of one of the four reminder files
};

// One command's arguments after the command word, argv[0] being the command itself.
struct CommandArgs {
    int argc = 0;
    char** argv = nullptr;
    CommonOptions common;
};

// A command's own options for parse_command_line: getopt_long's table entries and the
// short-option letters (without -C, -f and -h, which are added).
struct OptionTable {
    std::string shortopts;
    std::vector<option> longopts;  // without the terminating zero entry
};

// Parses a command's options: -C, -f and --help are handled here (--help prints `usage`
// and exits 0), every other option goes to `on_option(code, optarg)`. Returns the
// operands. An unknown option or a missing argument is a UsageError.
std::vector<std::string> parse_command_line(CommandArgs& args, const OptionTable& table,
                                            const char* usage,
                                            const std::function<void(int, const char*)>& on_option);

// -f NAME: "Personal", "Business", "Misc" (or "Miscellaneous"), "Demo", with or without
// ".Dat", any case; UsageError for any other name.
int reminder_file_index(const std::string& name);

// A whole number option between lo and hi; UsageError naming the option otherwise.
int number_option(const char* option, const char* text, int lo, int hi);

// The data directory a command works on: its files, the active reminder file (ActFile.Dat
// decides unless -f picked one), the settings in force and today's date.
class DataDir {
public:
    explicit DataDir(const CommonOptions& common);

    const std::filesystem::path& path() const { return dir_; }
    platform::Files& files() { return *files_; }
    const ActiveFile& active() const { return active_; }
    const Config& config() const { return cfg_; }
    // Today's day serial from the local date (the clock is read once, when asked first).
    double today();

    // The active reminder file; a missing file is an empty book, a damaged one a Failure
    // naming the file and the fault (nothing is ever written over a file that failed).
    ReminderBook load();
    // Takes memora's run lock for a command that writes; Failure "memora is running in
    // DIR" while memora (or another writing command) holds it. Reading needs no lock.
    void lock_for_writing();
    // Saves the book as memora saves it: sorted, compacted, atomically replaced. Needs
    // lock_for_writing first.
    void save(ReminderBook& book);

private:
    std::filesystem::path dir_;
    std::unique_ptr<platform::Files> files_;
    ActiveFile active_;
    Config cfg_;
    std::optional<double> today_;
    std::unique_ptr<platform::RunLock> lock_;
};

// "cannot read Personal.Dat: run-time error 62 (INPUT PAST END)".
std::string file_failure(const std::string& what, const std::string& name, int number);

}  // namespace memora::ical
