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
#include "platform/files.h"

namespace memora::ical {

namespace {

constexpr const char* EXT = ".ics";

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
    // An item's file as a new file would be made; the temporaries not renamed go with the
    // batch, on every way out.
    platform::ReplaceBatch batch(dir_, platform::FileMode::under_umask(0644));
    try {
        for (const Out& item : items) batch.stage(item.href, item.bytes);
        // Every temporary file on disk before any of them takes its name.
        batch.flush();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (etag(items[i].href).value_or("") != items[i].expect) {
                batch.discard(i);
                etags.emplace_back();
                continue;
            }
            batch.install(i);
            const auto now = etag(items[i].href);
            if (!now) fail("cannot read", dir_ / items[i].href, errno);
            etags.push_back(now);
        }
    } catch (const platform::ReplaceError& e) {
        fail("cannot write", e.path, e.err);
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

void Vdir::sync_directory() { platform::sync_directory(dir_); }

// The same mark and the same sweep as the reminder files' temporaries.
void Vdir::sweep_temporaries() { platform::remove_temporaries(dir_); }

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
