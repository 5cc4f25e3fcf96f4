// The vdir side of a sync: a directory of .ics files, one calendar item each, as
// vdirsyncer's filesystem storage and calendar programs keep it. Items are written
// atomically (a hidden temporary file, flushed, renamed over the name), so a reader or a
// killed sync never meets half an item.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace memora::ical {

struct VdirFile {
    std::string href;  // the file name
    std::string etag;  // inode, modification time and size: any rewrite changes it
};

class Vdir {
  public:
    // Failure when the directory does not exist.
    explicit Vdir(const std::filesystem::path& dir);

    const std::filesystem::path& path() const { return dir_; }
    // The .ics files (hidden names and other files left out), sorted by name.
    std::vector<VdirFile> list() const;
    // The item's bytes; Failure when it cannot be read.
    std::string read(const std::string& href) const;
    // One item to write: its name, its bytes, and the etag the file must still have when
    // it is replaced ("" = there must be no such file), so an item that vdirsyncer
    // changed while this sync ran is not written over.
    struct Out {
        std::string href, bytes, expect;
    };
    // Writes the items, each atomically, and returns their new etags in order, or nothing
    // for an item skipped because its file changed meanwhile. Every temporary file is
    // written, the file system flushed once, then each renamed over its name (one flush
    // for the lot, not one per item: a first sync writes hundreds).
    std::vector<std::optional<std::string>> write(const std::vector<Out>& items);
    // Removes the item if it still has that etag; false when it changed meanwhile. One
    // already gone is no fault.
    bool remove(const std::string& href, const std::string& expect);
    // The item's etag now, or nothing when there is no such file.
    std::optional<std::string> etag(const std::string& href) const;
    // Flushes the directory's own entries (renames and removals) to disk.
    void sync_directory();
    // Removes temporary files that a killed sync left behind.
    void sweep_temporaries();

    // A file name for an item UID: the characters that are safe in a file name on every
    // system and in a URL kept, every other one as '_'.
    static std::string href_for(const std::string& uid);

  private:
    std::filesystem::path dir_;
};

}  // namespace memora::ical
