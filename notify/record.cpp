// The record of the alarms already given.
#include "notify/record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "ical/hash.h"

namespace memora::ical {

namespace {

// Entries further than a day from the minute at hand can never be asked for again (the
// key holds the day); dropping them keeps the file a few lines long.
constexpr AbsMinute KEEP_MINUTES = MINUTES_PER_DAY;

void fnv_mix(std::uint64_t& h, std::string_view bytes) {
    h = fnv1a(bytes, h);
    h = fnv1a("\xff", h);  // a field separator, so "ab"+"c" differs from "a"+"bc"
}

// The user's own directory: a real directory, owned by the user, closed to others.
bool private_directory(const char* path) {
    struct stat st {};
    return path && path[0] == '/' && ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string read_all(int fd) {
    std::string bytes;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return bytes;
}

}  // namespace

std::uint64_t occurrence_key(const std::string& scope, double day, const Alarm& alarm) {
    std::uint64_t h = FNV1A_OFFSET;
    fnv_mix(h, scope);
    fnv_mix(h, std::to_string(static_cast<long long>(day)));
    fnv_mix(h, std::to_string(alarm.minute));
    fnv_mix(h, alarm.text);
    fnv_mix(h, std::to_string(alarm.ordinal));
    return h;
}

AlarmRecord::AlarmRecord(std::optional<std::filesystem::path> file, std::string warning)
    : file_(std::move(file)), warning_(std::move(warning)) {}

void AlarmRecord::announce() {
    if (!announced_ && !warning_.empty())
        std::fprintf(stderr, "memora-ical: %s\n", warning_.c_str());
    announced_ = true;
}

AlarmRecord::Place AlarmRecord::default_place() {
    constexpr const char* NAME = "memora-ical-notify.rung";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (private_directory(runtime)) return {std::filesystem::path(runtime) / NAME, {}};
    const std::string asked = runtime && *runtime ? std::string("XDG_RUNTIME_DIR ") + runtime +
                                                        " is not the user's own "
                                                        "closed directory"
                                                  : std::string("XDG_RUNTIME_DIR is not set");
    // cron starts its jobs without the variable; the directory is there all the same.
    const std::string fallback = "/run/user/" + std::to_string(::getuid());
    if (private_directory(fallback.c_str())) {
        // Without the variable, as under cron, this is the usual place: nothing to say.
        if (!runtime || !*runtime) return {std::filesystem::path(fallback) / NAME, {}};
        return {std::filesystem::path(fallback) / NAME,
                asked + ": the record of given alarms is kept in " + fallback};
    }
    return {std::nullopt, asked + " and " + fallback +
                              " is not there: the alarms given are remembered by this process "
                              "only, so another watcher or run of --once may give them again"};
}

bool AlarmRecord::claim(std::uint64_t key, AbsMinute when) {
    announce();
    if (rung_.count(key)) return false;
    rung_.insert(key);
    if (!file_) return true;
    const int fd = ::open(file_->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        // The alarm still rings: a lost record risks a repeat, a refusal a missed alarm.
        if (!warned_)
            std::fprintf(stderr, "memora-ical: cannot use %s: %s\n", file_->c_str(),
                         std::strerror(errno));
        warned_ = true;
        if (fd >= 0) ::close(fd);
        return true;
    }
    // Lines "ABSMINUTE KEY", KEY in hexadecimal.
    std::istringstream in(read_all(fd));
    std::string kept;
    bool seen = false;
    long long at = 0;
    std::uint64_t k = 0;
    for (std::string line; std::getline(in, line);) {
        if (std::sscanf(line.c_str(), "%lld %" SCNx64, &at, &k) != 2) continue;
        if (at < when - KEEP_MINUTES || at > when + KEEP_MINUTES) continue;
        if (k == key) seen = true;
        kept += line + "\n";
    }
    if (!seen) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "%lld %016" PRIx64 "\n", static_cast<long long>(when),
                      key);
        kept += entry;
        // Rewritten in place under the lock: the file is only ever read under it too.
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, kept.data(), kept.size(), 0) != static_cast<ssize_t>(kept.size())) {
            if (!warned_)
                std::fprintf(stderr, "memora-ical: cannot write %s: %s\n", file_->c_str(),
                             std::strerror(errno));
            warned_ = true;
        }
    }
    ::close(fd);  // also releases the lock
    return !seen;
}

}  // namespace memora::ical
