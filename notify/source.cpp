// The watched reminder file.
#include "notify/source.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "model/active_file.h"
#include "model/config_file.h"
#include "platform/errors.h"

namespace memora::ical {

std::optional<std::string> no_data_here(const CommonOptions& common) {
    std::filesystem::path dir = common.dir;
    std::string named = dir.string();
    if (dir.empty())
        if (const char* env = std::getenv("MEMORA_DIR"); env && *env) {
            dir = env;
            named = std::string(env) + " (MEMORA_DIR)";
        }
    std::error_code ec;
    if (dir.empty()) {
        dir = std::filesystem::current_path(ec);
        named = ec ? "." : dir.string() + " (the current directory)";
    }
    if (ec || !std::filesystem::is_directory(dir, ec)) return "no data directory " + named;
    platform::Files files(dir);
    if (files.find(ACTFILE_NAME) || files.find(CFG_NAME)) return std::nullopt;
    for (const ReminderFile& f : REMINDER_FILES)
        if (files.find(f.name)) return std::nullopt;
    return "no data directory: " + named + " holds none of memora's files (" + ACTFILE_NAME + ", " +
           CFG_NAME + ", Personal.Dat...); give -C DIR or set MEMORA_DIR";
}

ReminderSource::ReminderSource(CommonOptions common)
    : common_(std::move(common)), dir_(std::make_unique<DataDir>(common_)) {}

FileStamp ReminderSource::stamp_of(const std::string& name) {
    FileStamp s;
    const auto path = dir_->files().find(name);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime_ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctime_ns = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}

std::string ReminderSource::scope() const {
    // Canonical, so two watchers reaching the directory by different paths (a symbolic
    // link, a relative -C) share their record of given alarms.
    std::error_code ec;
    const auto dir = std::filesystem::weakly_canonical(dir_->path(), ec);
    return ((ec ? dir_->path() : dir) / dir_->active().name).string();
}

void ReminderSource::fail(const std::string& message, std::string* failure) {
    readable_ = false;
    if (failure) {
        *failure = message;  // the caller reports it
    } else if (!reported_) {
        // Once: a watcher left running with a broken file must not fill the log.
        std::fprintf(stderr, "memora-ical: %s\n", message.c_str());
    }
    reported_ = true;
}

bool ReminderSource::refresh(std::string* failure) {
    // ActFile.Dat names the file; -f pins it, and then ActFile.Dat does not matter.
    if (!common_.file) {
        const FileStamp active = stamp_of(ACTFILE_NAME);
        if (!(active == active_stamp_) && !first_) {
            const std::string before = dir_->active().name;
            try {
                dir_ = std::make_unique<DataDir>(common_);
            } catch (const Failure& e) {
                fail(e.message, failure);
                return false;
            }
            // Another file's reminders must not ring for this one, even when it is unreadable.
            if (dir_->active().name != before) book_ = ReminderBook{};
            file_stamp_ = {};  // the file it names is read whatever its stamp
        }
        active_stamp_ = active;
    }
    const std::string& name = dir_->active().name;
    const FileStamp stamp = stamp_of(name);
    if (stamp == file_stamp_ && !first_) {
        if (!readable_ && failure) *failure = "cannot read " + name;
        return false;
    }
    first_ = false;
    file_stamp_ = stamp;
    try {
        book_ = load_reminder_book(dir_->files(), name);
    } catch (const RuntimeError& e) {
        fail(file_failure("cannot read", name, e.number), failure);
        return false;
    }
    readable_ = true;
    reported_ = false;
    return true;
}

}  // namespace memora::ical
