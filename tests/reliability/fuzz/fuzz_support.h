// What the fuzz targets share: a directory on a memory file system for the readers that
// take their bytes from a file (made once per process), and a way to stop on a broken
// property that libFuzzer records as a finding.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace memora::fuzz {

inline const std::filesystem::path& scratch_dir() {
    // Never destroyed, so the removal at exit can still read it.
    static const std::filesystem::path* dir = [] {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base) + "/memora-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        return new std::filesystem::path(tmpl);
    }();
    // Gone when the run ends normally; a run stopped by a finding keeps it for a look.
    void (*remove)() = [] {
        std::error_code ec;
        std::filesystem::remove_all(*dir, ec);
    };
    static const bool removed_at_exit = std::atexit(remove) == 0;
    (void)removed_at_exit;
    return *dir;
}

inline void put_file(const std::string& name, const unsigned char* data, size_t size) {
    const std::string path = (scratch_dir() / name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}  // namespace memora::fuzz
