// The watched reminder file.
#include "notify/source.h"

#include <sys/stat.h>

#include <cstdio>

#include "model/active_file.h"
#include "platform/errors.h"

namespace memora::ical {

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
