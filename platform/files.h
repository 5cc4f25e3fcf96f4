// Whole files in the program's directory, and the one way every program here replaces a
// file. Names are matched without regard to case, as on DOS ("Memora.CFG" finds
// MEMORA.CFG). A replace is atomic: a temporary file in the same directory is written,
// flushed to disk and renamed over the old one, so a failed or interrupted save leaves the
// previous file whole. Operating-system failures of Files come out as RuntimeError with the
// run-time error number (53 not found, 75 access, 61 disk full, 70 write protect, 57 device
// I/O, ...).
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace memora::platform {

// The system calls a replace makes, one by one, so tests can fail any of them. Each
// returns -1 and sets errno on failure, like the call it wraps.
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;
    virtual int sys_open(const std::string& path, int flags, int mode);
    virtual long sys_write(int fd, const char* data, unsigned long size);
    virtual int sys_fsync(int fd);
    virtual int sys_syncfs(int fd);
    virtual int sys_close(int fd);
    virtual int sys_rename(const std::string& from, const std::string& to);
    virtual int sys_unlink(const std::string& path);
};
// The calls themselves.
SystemCalls& real_system_calls();

// The permission bits a replace gives the new file.
struct FileMode {
    enum class Rule {
        UnderUmask,       // `bits` as for any new file: cut by the umask
        ReplacedOrUmask,  // the replaced file's own bits, else `bits`; cut by the umask
        Exactly,          // `bits` whatever the umask (a copy keeps its source's bits)
    };
    Rule rule = Rule::UnderUmask;
    mode_t bits = 0666;

    static FileMode under_umask(mode_t bits) { return {Rule::UnderUmask, bits}; }
    static FileMode of_replaced_or(mode_t bits) { return {Rule::ReplacedOrUmask, bits}; }
    static FileMode exactly(mode_t bits) { return {Rule::Exactly, bits}; }
};

// A replace that failed: the failing call's errno and the file it was on (the temporary,
// the target for the rename, the directory for a batch's flush). The old file is whole
// and the temporary is gone. Like RuntimeError it is no std::exception, so a catch of
// those cannot swallow it.
struct ReplaceError {
    int err;
    std::filesystem::path path;
};

// The mark of every temporary a replace makes: ".NAME.XXXXXX" followed by it, hidden and
// unique. A temporary with it is left only by a process killed mid-replace.
inline constexpr const char* TEMP_SUFFIX = ".memora-tmp";

// Replaces the file `target` with `bytes`: a reader, a crash or a kill at any moment
// finds the old file whole or the new one whole. The bytes go to a temporary of a unique
// name beside it, made exclusively (never through a link, never over another file), are
// written in full and flushed to disk; the temporary is renamed over `target` (a link
// standing there is replaced, never followed) and the directory is flushed so the rename
// itself lasts. ReplaceError for a failure up to the rename; a failed flush of the
// directory after it is not one, since the new file is in place and saying otherwise
// would send the user looking for the old one.
void replace_file(const std::filesystem::path& target, const std::string& bytes, FileMode mode,
                  SystemCalls& calls = real_system_calls());

// Many files of one directory replaced with one flush of the file system instead of one
// per file (a first sync writes hundreds): each new content is staged in its own
// temporary, flush() puts all of them on disk, then each is renamed over its name, or
// dropped, as the caller decides. A kill at any moment leaves every file old or new whole.
// The temporaries not renamed are removed when the batch ends.
class ReplaceBatch {
  public:
    ReplaceBatch(std::filesystem::path dir, FileMode mode,
                 SystemCalls& calls = real_system_calls());
    ~ReplaceBatch();
    ReplaceBatch(const ReplaceBatch&) = delete;
    ReplaceBatch& operator=(const ReplaceBatch&) = delete;

    // Writes the new content of the file `name` of the directory to its temporary; the
    // item's number in the batch. ReplaceError on the temporary.
    std::size_t stage(const std::string& name, const std::string& bytes);
    // Every staged temporary on disk. ReplaceError on the directory.
    void flush();
    // Renames the item's temporary over its name (after flush()). ReplaceError on the
    // target; the other items are still the caller's to rename or drop.
    void install(std::size_t item);
    // Removes the item's temporary: its file stays as it is.
    void discard(std::size_t item);

  private:
    std::filesystem::path dir_;
    FileMode mode_;
    SystemCalls& calls_;
    struct Staged {
        std::string name, temp;  // temp is "" once renamed or removed
    };
    std::vector<Staged> items_;
};

// Flushes the directory's own entries (renames and removals) to disk; false when it
// could not.
bool sync_directory(const std::filesystem::path& dir, SystemCalls& calls = real_system_calls());

// Removes the temporaries a killed replace left in the directory.
void remove_temporaries(const std::filesystem::path& dir, SystemCalls& calls = real_system_calls());

// The files of one directory. Its replaces and removals make their system calls through
// its own SystemCalls, which a test overrides to fail any of them.
class Files : protected SystemCalls {
  public:
    explicit Files(std::filesystem::path dir);
    virtual ~Files() = default;

    const std::filesystem::path& dir() const { return dir_; }

    // The whole file's bytes.
    std::string read(const std::string& name);
    // Replaces the file with these bytes; a file that already holds exactly these bytes is
    // left alone (nothing is written).
    void replace(const std::string& name, const std::string& bytes);
    bool exists(const std::string& name);
    void remove(const std::string& name);
    // The path of an existing file whose name matches without regard to case, or nothing.
    std::optional<std::filesystem::path> find(const std::string& name);
    // Removes temporary files that an interrupted save left behind.
    void sweep_temporaries();

  private:
    std::filesystem::path path_for(const std::string& name);

    std::filesystem::path dir_;
};

// Reads an open file to its end and closes it; a failed read raises its run-time error.
std::string read_to_end(int fd);

}  // namespace memora::platform
