// The data directory a command works on.
#include "ical/data_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "model/active_file.h"
#include "model/calendar.h"
#include "model/config_file.h"
#include "model/error_texts.h"
#include "model/numbers.h"
#include "platform/errors.h"

namespace memora::ical {

namespace {

// The one read error load() takes as an empty book instead of a Failure.
constexpr int ERR_NOT_FOUND = 53;

// Strips blanks only, not tabs or line ends; a text of nothing but blanks comes back empty, which
// file_failure() relies on to leave out its parentheses.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The words a Unix user knows for the run-time errors of a file that cannot be written or
// read; nothing for the others, whose run-time text says it.
const char* unix_words(int number) {
    switch (number) {
        case 53:
            return "no such file or directory";
        case 75:
            return "permission denied";
        case 70:
            return "read-only file system";
        case 61:
            return "no space left on device";
        case 57:
            return "input/output error";
        default:
            return nullptr;
    }
}

// Where reading a reminder file goes wrong: records are nine lines, and the number lines
// (date, time, warning) are the ones that can be bad. "" when no place is found.
std::string damaged_place(const std::string& bytes, int number) {
    const std::vector<std::string_view> lines = file_line_views(bytes);
    constexpr int RECORD = 9;
    std::size_t last_text = 0;  // trailing empty lines are no record
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) last_text = i + 1;
    for (std::size_t at = 0; at < last_text; at += RECORD) {
        for (std::size_t k : {0u, 1u, 3u}) {
            if (at + k >= lines.size()) break;
            const std::string_view line = lines[at + k];
            if (k == 3) {
                // integer_line() reports a bad number by throwing, whereas parse_number() gives a
                // false result, hence the two ways of checking.
                try {
                    integer_line(line);
                } catch (const RuntimeError&) {
                    return "line " + std::to_string(at + k + 1);
                }
            } else if (!parse_number(line)) {
                return "line " + std::to_string(at + k + 1);
            }
        }
        if (at + RECORD > lines.size())
            return "it ends at line " + std::to_string(last_text) +
                   ", inside the record begun on line " + std::to_string(at + 1);
        if (number == 7 && at / RECORD >= MAXSLOTS)
            return "line " + std::to_string(at + 1) + " begins record 601";
    }
    // load() then gives the file name without a place in parentheses.
    return "";
}

}  // namespace

std::string file_failure(const std::string& what, const std::string& name, int number) {
    std::string line = what + " " + name + ": run-time error " + std::to_string(number);
    const std::string message = trimmed(error_message(number));
    // A text that itself says RUN TIME ERROR would only repeat the number already in the line.
    if (!message.empty() && message.find("RUN TIME ERROR") == std::string::npos)
        line += " (" + message + ")";
    if (const char* words = unix_words(number)) line += std::string(": ") + words;
    return line;
}

DataDir::DataDir(const CommonOptions& common) {
    // -C first, then MEMORA_DIR, then the folder the command is started in, as memora is.
    std::filesystem::path chosen = common.dir;
    // An empty MEMORA_DIR counts as unset.
    if (chosen.empty())
        if (const char* env = std::getenv("MEMORA_DIR"); env && *env) chosen = env;
    std::error_code ec;
    dir_ =
        chosen.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(chosen, ec);
    // ec is tested before is_directory() uses it again, so a path that could not be resolved ends
    // as a Failure too.
    if (ec || !std::filesystem::is_directory(dir_, ec))
        throw Failure{"no data directory " + (chosen.empty() ? std::string(".") : chosen.string())};
    files_ = std::make_unique<platform::Files>(dir_);
    common_file_ = common.file.has_value();
    // Without -f the choice is read through files_, so files_ has to be set up first.
    active_ = common.file ? reminder_file_at(*common.file) : read_active_file(*files_);
    cfg_ = read_config(*files_);
}

// The first answer is kept, so a command that runs past midnight works with one date throughout.
double DataDir::today() {
    if (!today_) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 is held as 2, 5 and 124, and
        // passed on as 3, 5 and 2024.
        today_ = today_serial(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    }
    return *today_;
}

void DataDir::require_files() {
    if (common_file_) {
        if (!files_->exists(active_.name))
            throw Failure{"no " + active_.name + " in " + dir_.string()};
        return;
    }
    // Any one of the files is enough, even when the active one is absent; load() then gives an
    // empty book.
    for (const ReminderFile& f : REMINDER_FILES)
        if (files_->exists(f.name)) return;
    if (files_->exists(ACTFILE_NAME) || files_->exists(CFG_NAME)) return;
    throw Failure{dir_.string() +
                  " holds none of memora's files (Personal.Dat, Business.Dat, Misc.Dat, "
                  "Demo.Dat, ActFile.Dat, MEMORA.CFG): give memora's data directory with -C "
                  "DIR or MEMORA_DIR"};
}

bool DataDir::reminder_file_exists() { return files_->exists(active_.name); }

ReminderBook DataDir::load() {
    std::string bytes;
    try {
        bytes = files_->read(active_.name);
    } catch (const RuntimeError& e) {
        // Other read errors must not pass as an empty book, since saving that book would replace
        // reminders that could not be read.
        if (e.number == ERR_NOT_FOUND) return ReminderBook{};
        throw Failure{file_failure("cannot read", active_.name, e.number)};
    }
    ReminderBook book;
    try {
        book.count = parse_reminder_file(bytes, *book.table);
    } catch (const RuntimeError& e) {
        // The bytes are gone through a second time only after parsing has failed, to find the line
        // for the message.
        const std::string place = damaged_place(bytes, e.number);
        throw Failure{file_failure(
            "cannot read", active_.name + (place.empty() ? "" : " (" + place + ")"), e.number)};
    }
    return book;
}

void DataDir::check_writable() {
    const std::string probe = (dir_ / ".memora-ical-probe-XXXXXX").string();
    std::string name = probe;
    // mkstemp() writes the name it picked over the X's, so it needs a modifiable string, and
    // unlink() below removes the file by that name.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        // Copied at once, because building the message may change errno.
        const int err = errno;
        throw Failure{"cannot write " + active_.name + " in " + dir_.string() + ": " +
                      std::strerror(err)};
    }
    ::close(fd);
    ::unlink(name.c_str());
}

void DataDir::lock_for_writing() {
    // A repeated call keeps the lock already held.
    if (lock_) return;
    lock_ = std::make_unique<platform::RunLock>(dir_);
    if (lock_->busy()) {
        // lock_ stays set only while the lock is really held; save() takes a non-null lock_ as
        // proof of that.
        lock_.reset();
        const std::string holder = platform::lock_holder(dir_);
        throw Failure{(holder.empty() ? "memora or another memora-ical command" : holder) +
                      " is running in " + dir_.string()};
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
