// The vdir: listing, reading and atomic writes of .ics items.
#include "sync/vdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ical/data_dir.h"

namespace memora::ical {

namespace {

constexpr const char* EXT = ".ics";
// The same mark as the reminder files' temporaries: one sweep rule for both.
constexpr const char* TEMP_SUFFIX = platform::Files::TEMP_SUFFIX;

std::string etag_of(const struct stat& st) {
    return std::to_string(st.st_ino) + "-" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "-" + std::to_string(st.st_size);
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& p, int err) {
    throw Failure{what + " " + p.string() + ": " + std::strerror(err)};
}

}  // namespace

Vdir::Vdir(const std::filesystem::path& dir) {
    std::error_code ec;
    // The one name of the directory, however it was spelt ("vdir/", a link to it), since
    // the state file is chosen by it.
    dir_ = std::filesystem::canonical(dir, ec);
    if (ec || !std::filesystem::is_directory(dir_, ec))
        throw Failure{"no vdir " + dir.string() + " (make the directory first)"};
}

std::vector<VdirFile> Vdir::list() const {
    std::vector<VdirFile> out;
    DIR* d = ::opendir(dir_.c_str());
    if (!d) fail("cannot list", dir_, errno);
    const int dfd = ::dirfd(d);
    while (const dirent* ent = ::readdir(d)) {
        const std::string name = ent->d_name;
        if (name.empty() || name[0] == '.' || !name.ends_with(EXT)) continue;
        struct stat st {};
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // just gone
        if (!S_ISREG(st.st_mode)) continue;
        out.push_back({name, etag_of(st)});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const VdirFile& a, const VdirFile& b) { return a.href < b.href; });
    return out;
}

std::string Vdir::read(const std::string& href) const {
    const auto p = dir_ / href;
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) fail("cannot read", p, errno);
    std::string bytes;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            fail("cannot read", p, err);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> Vdir::etag(const std::string& href) const {
    // The same call as the listing's: a wrapper that shifts file times (libfaketime, in
    // the tests) must shift both alike, or every item would look changed.
    struct stat st {};
    if (::fstatat(AT_FDCWD, (dir_ / href).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return etag_of(st);
}

std::vector<std::optional<std::string>> Vdir::write(const std::vector<Out>& items) {
    std::vector<std::optional<std::string>> etags;
    if (items.empty()) return etags;
    auto temp_of = [&](const std::string& href) { return dir_ / ("." + href + TEMP_SUFFIX); };
    auto abandon = [&](std::size_t upto) {
        for (std::size_t i = 0; i <= upto && i < items.size(); ++i)
            ::unlink(temp_of(items[i].href).c_str());
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto tmp = temp_of(items[i].href);
        ::unlink(tmp.c_str());  // a leftover of a killed sync; the run lock makes it ours
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int err = errno;
            abandon(i);
            fail("cannot write", tmp, err);
        }
        const std::string& bytes = items[i].bytes;
        const char* p = bytes.data();
        std::size_t left = bytes.size();
        int err = 0;
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                err = n < 0 ? errno : ENOSPC;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err != 0) {
            abandon(i);
            fail("cannot write", tmp, err);
        }
    }
    // Every temporary file on disk before any of them takes its name.
    const int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::syncfs(dfd) != 0) {
        const int err = errno;
        if (dfd >= 0) ::close(dfd);
        abandon(items.size());
        fail("cannot write", dir_, err);
    }
    ::close(dfd);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto target = dir_ / items[i].href;
        const auto tmp = temp_of(items[i].href);
        if (etag(items[i].href).value_or("") != items[i].expect) {
            ::unlink(tmp.c_str());
            etags.emplace_back();
            continue;
        }
        if (::rename(tmp.c_str(), target.c_str()) != 0) {
            const int err = errno;
            abandon(items.size());
            fail("cannot write", target, err);
        }
        const auto now = etag(items[i].href);
        if (!now) fail("cannot read", target, errno);
        etags.push_back(now);
    }
    return etags;
}

bool Vdir::remove(const std::string& href, const std::string& expect) {
    const auto now = etag(href);
    if (!now) return true;
    if (*now != expect) return false;
    const auto p = dir_ / href;
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) fail("cannot remove", p, errno);
    return true;
}

void Vdir::sync_directory() {
    const int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

void Vdir::sweep_temporaries() {
    DIR* d = ::opendir(dir_.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (const dirent* ent = ::readdir(d)) {
        const std::string name = ent->d_name;
        if (name.size() > 1 && name[0] == '.' && name.ends_with(TEMP_SUFFIX))
            ::unlinkat(dfd, name.c_str(), 0);
    }
    ::closedir(d);
}

std::string Vdir::href_for(const std::string& uid) {
    std::string out;
    for (char c : uid) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '@';
        out += safe ? c : '_';
    }
    if (out.empty() || out[0] == '.') out.insert(0, 1, '_');
    return out + EXT;
}

}  // namespace memora::ical
