// The data directory a command works on, and the ways its work fails: the folder and its
// files, the active reminder file, the settings, today's date, memora's run lock.
//
// Exit status: 0 success, 1 a failure (Failure), 2 a usage error (the command line's).
// Every message goes to standard error as "memora-ical: ...".
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "model/reminder.h"
#include "model/reminder_file.h"
#include "platform/files.h"
#include "platform/run_lock.h"

namespace memora::ical {

// The command could not do its work: the message; status 1.
struct Failure {
    std::string message;
};

inline constexpr int EXIT_OK = 0, EXIT_FAILURE_STATUS = 1, EXIT_USAGE = 2;

// What picks the data directory and its reminder file (the options -C and -f).
struct CommonOptions {
    std::filesystem::path dir;  // -C DIR; empty means MEMORA_DIR, or else the current directory
    std::optional<int> file;    // -f NAME: index of one of the four reminder files
};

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

    // For the commands that only read (export, agenda): Failure when -f named a reminder
    // file that is not there, or when the directory holds none of memora's files (its four
    // reminder files, ActFile.Dat, MEMORA.CFG), which is a wrong -C or MEMORA_DIR rather
    // than an empty calendar. A command that may create the file (import, a first sync)
    // does not call it and says so with reminder_file_exists().
    void require_files();
    // Whether the active reminder file is there.
    bool reminder_file_exists();

    // The active reminder file; a missing file is an empty book, a damaged one a Failure
    // naming the file, the line where it went wrong and the fault (nothing is ever
    // written over a file that failed).
    ReminderBook load();
    // Failure unless a file can be saved in the directory now (a new file is made there and
    // removed): so that a command says nothing was added before it finds it cannot save.
    void check_writable();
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
    bool common_file_ = false;  // -f named the reminder file
};

// "cannot read Personal.Dat: run-time error 62 (INPUT PAST END)"; "cannot write
// Personal.Dat: run-time error 75 (PATH/FILE ACCESS ERROR): permission denied".
std::string file_failure(const std::string& what, const std::string& name, int number);

}  // namespace memora::ical
