#include "platform/files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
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

fs::path directory_of(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Six letters or digits no other process is likely to pick; the exclusive create, not
// the letters, is what makes the name ours.
std::string unique_letters() {
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[6];
    if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
        static unsigned counter = 0;
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        unsigned long v = static_cast<unsigned long>(ts.tv_nsec) ^
                          (static_cast<unsigned long>(::getpid()) << 20) ^ (++counter * 7919u);
        for (unsigned char& c : raw) c = static_cast<unsigned char>(v >>= 5);
    }
    std::string out;
    for (unsigned char c : raw) out += ALPHABET[c % (sizeof ALPHABET - 1)];
    return out;
}

// A long name is cut in its temporary so that the temporary's name still fits a
// directory entry (255 bytes).
constexpr std::size_t NAME_KEPT_IN_TEMP = 200;

// Creates a new temporary for `name` in `dir` exclusively and without following a link:
// an existing file of the chosen name (another process's, or a planted link) is never
// opened, another name is tried. The descriptor, with `temp` set to the path made.
int create_temporary(const fs::path& dir, const std::string& name, FileMode mode,
                     const fs::path& target, SystemCalls& calls, std::string& temp) {
    mode_t bits = mode.bits;
    if (mode.rule == FileMode::Rule::ReplacedOrUmask) {
        // Through a link: the file the user reads under this name.
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) bits = old.st_mode & 0777;
    }
    const std::string stem = "." + name.substr(0, NAME_KEPT_IN_TEMP) + ".";
    for (int attempt = 0;; ++attempt) {
        temp = (dir / (stem + unique_letters() + TEMP_SUFFIX)).string();
        const int fd = calls.sys_open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                      static_cast<int>(bits));
        if (fd >= 0) {
            if (mode.rule == FileMode::Rule::Exactly && ::fchmod(fd, mode.bits) != 0) {
                const int err = errno;
                calls.sys_close(fd);
                calls.sys_unlink(temp);
                throw ReplaceError{err, temp};
            }
            return fd;
        }
        if (errno != EEXIST || attempt >= 100) throw ReplaceError{errno, temp};
    }
}

// Writes every byte, then closes; on a failure the temporary is removed.
void write_and_close(int fd, const std::string& temp, const std::string& bytes, bool flush,
                     SystemCalls& calls) {
    const auto abandon = [&](int err, bool closed) {
        if (!closed) calls.sys_close(fd);
        calls.sys_unlink(temp);
        throw ReplaceError{err, temp};
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long n = calls.sys_write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) abandon(errno, false);
        if (n == 0) abandon(ENOSPC, false);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (flush && calls.sys_fsync(fd) != 0) abandon(errno, false);
    if (calls.sys_close(fd) != 0) abandon(errno, true);
}

}  // namespace

int SystemCalls::sys_open(const std::string& path, int flags, int mode) {
    return ::open(path.c_str(), flags, mode);
}
long SystemCalls::sys_write(int fd, const char* data, unsigned long size) {
    return ::write(fd, data, size);
}
int SystemCalls::sys_fsync(int fd) { return ::fsync(fd); }
int SystemCalls::sys_syncfs(int fd) { return ::syncfs(fd); }
int SystemCalls::sys_close(int fd) { return ::close(fd); }
int SystemCalls::sys_rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int SystemCalls::sys_unlink(const std::string& path) { return ::unlink(path.c_str()); }

SystemCalls& real_system_calls() {
    static SystemCalls calls;
    return calls;
}

void replace_file(const fs::path& target, const std::string& bytes, FileMode mode,
                  SystemCalls& calls) {
    const fs::path dir = directory_of(target);
    std::string temp;
    const int fd = create_temporary(dir, target.filename().string(), mode, target, calls, temp);
    write_and_close(fd, temp, bytes, true, calls);
    if (calls.sys_rename(temp, target.string()) != 0) {
        const int err = errno;
        calls.sys_unlink(temp);
        throw ReplaceError{err, target};
    }
    sync_directory(dir, calls);
}

bool sync_directory(const fs::path& dir, SystemCalls& calls) {
    const int dfd = calls.sys_open(dir.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd < 0) return false;
    const bool synced = calls.sys_fsync(dfd) == 0;
    calls.sys_close(dfd);
    return synced;
}

void remove_temporaries(const fs::path& dir, SystemCalls& calls) {
    std::error_code ec;
    const std::string suffix = TEMP_SUFFIX;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() > suffix.size() + 1 && n[0] == '.' &&
            n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
            calls.sys_unlink(it->path().string());
        }
    }
}

ReplaceBatch::ReplaceBatch(fs::path dir, FileMode mode, SystemCalls& calls)
    : dir_(std::move(dir)), mode_(mode), calls_(calls) {}

ReplaceBatch::~ReplaceBatch() {
    for (std::size_t i = 0; i < items_.size(); ++i) discard(i);
}

std::size_t ReplaceBatch::stage(const std::string& name, const std::string& bytes) {
    std::string temp;
    const int fd = create_temporary(dir_, name, mode_, dir_ / name, calls_, temp);
    // Not flushed one by one: flush() puts them all on disk at once.
    write_and_close(fd, temp, bytes, false, calls_);
    items_.push_back({name, temp});
    return items_.size() - 1;
}

void ReplaceBatch::flush() {
    const int dfd = calls_.sys_open(dir_.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd < 0 || calls_.sys_syncfs(dfd) != 0) {
        const int err = errno;
        if (dfd >= 0) calls_.sys_close(dfd);
        throw ReplaceError{err, dir_};
    }
    calls_.sys_close(dfd);
}

void ReplaceBatch::install(std::size_t item) {
    Staged& s = items_.at(item);
    if (s.temp.empty()) return;
    const fs::path target = dir_ / s.name;
    if (calls_.sys_rename(s.temp, target.string()) != 0) {
        const int err = errno;
        discard(item);
        throw ReplaceError{err, target};
    }
    s.temp.clear();
}

void ReplaceBatch::discard(std::size_t item) {
    Staged& s = items_.at(item);
    if (s.temp.empty()) return;
    calls_.sys_unlink(s.temp);
    s.temp.clear();
}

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
    // The new file takes the old one's permissions: a save must not make a file that its
    // owner kept private readable by others.
    try {
        replace_file(target, bytes, FileMode::of_replaced_or(0644), *this);
    } catch (const ReplaceError& e) {
        fail_errno(e.err);
    }
}

void Files::remove(const std::string& name) {
    if (auto p = find(name)) {
        if (sys_unlink(p->string()) != 0) fail_errno(errno);
    }
}

void Files::sweep_temporaries() { remove_temporaries(dir_, *this); }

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
