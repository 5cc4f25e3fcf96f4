// memora-ical notify: the reminder file being watched, read only. It is read again when
// it, or ActFile.Dat (which names it), has changed on disk; a file that cannot be read is
// reported once, and the last table read stays in force, as on memora's own screen.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

#include "ical/data_dir.h"
#include "model/reminder_file.h"

namespace memora::ical {

// What tells a file's versions apart on disk: a save renames a new file over the old one
// (a new inode), an edit in place changes the modification time or the size.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0, ctime_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// Why there is nothing to watch, or nothing: the data directory (-C, else MEMORA_DIR, else
// the current directory, as for every command) is not there, or holds none of memora's
// files (ActFile.Dat, MEMORA.CFG, the four reminder files). A watcher started on such a
// folder would wait for ever; notify ends with EX_NOINPUT instead, which the systemd unit
// does not restart.
std::optional<std::string> no_data_here(const CommonOptions& common);

class ReminderSource {
  public:
    explicit ReminderSource(CommonOptions common);

    // Reads the file again when a stamp has changed (always the first time). True when a
    // new table was read. A failure to read is reported on standard error once, until a
    // read succeeds again; or, when `failure` is given, handed over there instead.
    bool refresh(std::string* failure = nullptr);

    const ReminderBook& book() const { return book_; }
    // "DIR/NAME": what the record of rung alarms keys on.
    std::string scope() const;
    const std::filesystem::path& directory() const { return dir_->path(); }
    bool readable() const { return readable_; }

  private:
    FileStamp stamp_of(const std::string& name);
    void fail(const std::string& message, std::string* failure);

    CommonOptions common_;
    std::unique_ptr<DataDir> dir_;
    FileStamp active_stamp_, file_stamp_;
    ReminderBook book_;
    bool first_ = true, readable_ = false, reported_ = false;
};

}  // namespace memora::ical
