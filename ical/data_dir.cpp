// The data directory a command works on.
#include "ical/data_dir.h"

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

constexpr int ERR_NOT_FOUND = 53;

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string file_failure(const std::string& what, const std::string& name, int number) {
    std::string line = what + " " + name + ": run-time error " + std::to_string(number);
    const std::string message = trimmed(error_message(number));
    if (!message.empty() && message.find("RUN TIME ERROR") == std::string::npos)
        line += " (" + message + ")";
    return line;
}

DataDir::DataDir(const CommonOptions& common) {
    // -C first, then MEMORA_DIR, then the folder the command is started in, as memora is.
    std::filesystem::path chosen = common.dir;
    if (chosen.empty())
        if (const char* env = std::getenv("MEMORA_DIR"); env && *env) chosen = env;
    std::error_code ec;
    dir_ =
        chosen.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(chosen, ec);
    if (ec || !std::filesystem::is_directory(dir_, ec))
        throw Failure{"no data directory " + (chosen.empty() ? std::string(".") : chosen.string())};
    files_ = std::make_unique<platform::Files>(dir_);
    active_ = common.file ? reminder_file_at(*common.file) : read_active_file(*files_);
    cfg_ = read_config(*files_);
}

double DataDir::today() {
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
        if (e.number == ERR_NOT_FOUND) return ReminderBook{};
        throw Failure{file_failure("cannot read", active_.name, e.number)};
    }
}

void DataDir::lock_for_writing() {
    if (lock_) return;
    lock_ = std::make_unique<platform::RunLock>(dir_);
    if (lock_->busy()) {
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
