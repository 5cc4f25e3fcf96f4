// Whole files in the program's directory. Names are matched without regard to case, as
// on DOS ("Memora.CFG" finds MEMORA.CFG). A replace is atomic: a temporary file in the
// same directory is written, flushed to disk and renamed over the old one, so a failed or
// interrupted save leaves the previous file whole. Operating-system failures come out as
// RuntimeError with the run-time error number (53 not found, 75 access, 61 disk full,
// 70 write protect, 57 device I/O, ...).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace memora::platform {

class Files {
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

    static constexpr const char* TEMP_SUFFIX = ".memora-tmp";

  protected:
    // The system calls a save makes, one by one, so tests can fail any of them. Each
    // returns -1 and sets errno on failure, like the call it wraps.
    virtual int sys_open(const std::string& path, int flags, int mode);
    virtual long sys_write(int fd, const char* data, unsigned long size);
    virtual int sys_fsync(int fd);
    virtual int sys_close(int fd);
    virtual int sys_rename(const std::string& from, const std::string& to);
    virtual int sys_unlink(const std::string& path);

  private:
    std::filesystem::path path_for(const std::string& name);
    void write_all(int fd, const std::string& bytes);

    std::filesystem::path dir_;
};

// Reads an open file to its end and closes it; a failed read raises its run-time error.
std::string read_to_end(int fd);

}  // namespace memora::platform
