#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/errors.h"

namespace memora::platform {

namespace fs = std::filesystem;

namespace {

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

[[noreturn]] void fail_errno(int err) { throw RuntimeError{error_number_for_errno(err)}; }

}  // namespace

Files::Files(fs::path dir) : dir_(std::move(dir)) {}

std::optional<fs::path> Files::find(const std::string& name) {
    std::error_code ec;
    fs::path exact = dir_ / name;
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        if (same_name_ignoring_case(it->path().filename().string(), name)) return it->path();
    }
    return std::nullopt;
}

fs::path Files::path_for(const std::string& name) {
    if (auto p = find(name)) return *p;
    return dir_ / name;
}

bool Files::exists(const std::string& name) { return find(name).has_value(); }

std::string Files::read(const std::string& name) {
    auto p = find(name);
    if (!p) throw RuntimeError{53};
    int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail_errno(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw RuntimeError{75};
    }
    return read_to_end(fd);
}

void Files::write_all(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        long n = sys_write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail_errno(errno);
        }
        if (n == 0) fail_errno(ENOSPC);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void Files::replace(const std::string& name, const std::string& bytes) {
    fs::path target = path_for(name);
    // A save that would change nothing writes nothing: a page change costs no disk write.
    {
        std::error_code ec;
        if (fs::is_regular_file(target, ec) && fs::file_size(target, ec) == bytes.size() && !ec) {
            try {
                if (read(target.filename().string()) == bytes) return;
            } catch (const RuntimeError&) {
                // unreadable: fall through and let the write report what is wrong
            }
        }
    }
    // The rename would replace a write-protected file as readily as any other; the file's
    // own protection decides, as it would for a write in place.
    if (::faccessat(AT_FDCWD, target.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        fail_errno(errno);
    }
    std::string tmp_name = target.filename().string();
    tmp_name.insert(0, 1, '.');
    tmp_name.append(TEMP_SUFFIX);
    const std::string tmp = (dir_ / tmp_name).string();
    sys_unlink(tmp);  // a leftover of an interrupted save; the run lock makes it ours
    // The new file takes the old one's permissions: a save must not make a file that its
    // owner kept private readable by others.
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 0777;
    int fd = sys_open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<int>(mode));
    if (fd < 0) fail_errno(errno);
    auto abandon = [&](int err) {
        sys_close(fd);
        sys_unlink(tmp);
        fail_errno(err);
    };
    try {
        write_all(fd, bytes);
    } catch (const RuntimeError&) {
        sys_close(fd);
        sys_unlink(tmp);
        throw;
    }
    if (sys_fsync(fd) != 0) abandon(errno);
    if (sys_close(fd) != 0) {
        int err = errno;
        sys_unlink(tmp);
        fail_errno(err);
    }
    if (sys_rename(tmp, target.string()) != 0) {
        int err = errno;
        sys_unlink(tmp);
        fail_errno(err);
    }
    // Make the rename itself durable.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void Files::remove(const std::string& name) {
    if (auto p = find(name)) {
        if (sys_unlink(p->string()) != 0) fail_errno(errno);
    }
}

void Files::sweep_temporaries() {
    std::error_code ec;
    const std::string suffix = TEMP_SUFFIX;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() > suffix.size() + 1 && n[0] == '.' &&
            n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
            sys_unlink(it->path().string());
        }
    }
}

int Files::sys_open(const std::string& path, int flags, int mode) {
    return ::open(path.c_str(), flags, mode);
}
long Files::sys_write(int fd, const char* data, unsigned long size) {
    return ::write(fd, data, size);
}
int Files::sys_fsync(int fd) { return ::fsync(fd); }
int Files::sys_close(int fd) { return ::close(fd); }
int Files::sys_rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int Files::sys_unlink(const std::string& path) { return ::unlink(path.c_str()); }

std::string read_to_end(int fd) {
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail_errno(err);
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

}  // namespace memora::platform
