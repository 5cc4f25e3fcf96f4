// The watcher's clock.
#include "notify/clock.h"

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "ical/data_dir.h"
#include "model/calendar.h"

namespace memora::ical {

namespace {

// A gap wider than a day (a zone that skipped a whole day once) rings a day's worth at most.
constexpr AbsMinute LONGEST_GAP = MINUTES_PER_DAY;

// /etc/localtime is replaced by a rename when the zone is set (timedatectl).
constexpr const char* ZONE_DIR = "/etc";

}  // namespace

AbsMinute local_minute(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    const double day = today_serial(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    return static_cast<AbsMinute>(day) * MINUTES_PER_DAY + local.tm_hour * 60 + local.tm_min;
}

MinuteSpan minutes_beginning_at(UtcMinute m) {
    const AbsMinute shown = local_minute(static_cast<std::time_t>(m * 60));
    const AbsMinute before = local_minute(static_cast<std::time_t>((m - 1) * 60));
    if (shown <= before) return {shown, shown};  // a repeated minute, or no change at all
    return {std::max(before + 1, shown - LONGEST_GAP), shown};
}

SystemClock::SystemClock() {
    timer_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    // With TZ set the zone is the variable's, and /etc/localtime does not matter.
    const char* tz = std::getenv("TZ");
    if (tz && *tz) return;
    zone_watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (zone_watch_ >= 0 && ::inotify_add_watch(zone_watch_, ZONE_DIR,
                                                IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE |
                                                    IN_DELETE | IN_ONLYDIR) < 0) {
        ::close(zone_watch_);
        zone_watch_ = -1;
    }
}

SystemClock::~SystemClock() {
    if (timer_ >= 0) ::close(timer_);
    if (zone_watch_ >= 0) ::close(zone_watch_);
}

timespec SystemClock::now() {
    // glibc reads /etc/localtime again only when asked: a zone changed meanwhile counts.
    ::tzset();
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return ts;
}

bool SystemClock::arm(const timespec& deadline) {
    if (timer_ < 0) return false;
    const itimerspec when{{0, 0}, deadline};
    if (::timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0)
        return true;
    // A kernel without the cancel (before 3.0) still fires at the wall-clock instant.
    return ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
}

void SystemClock::drain_zone_watch() {
    alignas(inotify_event) char buffer[4096];
    while (::read(zone_watch_, buffer, sizeof buffer) > 0) {
        // Any event in /etc wakes the watcher, which only works out its next instant again;
        // the names need no look.
    }
}

bool SystemClock::wait_until(const timespec& deadline, std::span<pollfd> fds) {
    std::vector<pollfd> all(fds.begin(), fds.end());
    const bool armed = arm(deadline);
    if (armed) all.push_back({timer_, POLLIN, 0});
    if (zone_watch_ >= 0) all.push_back({zone_watch_, POLLIN, 0});

    timespec relative{};
    const timespec* timeout = nullptr;
    if (!armed) {
        // No timerfd: a relative sleep, which a clock set or a suspend does not shorten.
        const timespec at = now();
        const long long ns =
            (deadline.tv_sec - at.tv_sec) * 1000000000LL + (deadline.tv_nsec - at.tv_nsec);
        const long long wait = std::max(ns, 1000000LL);
        relative = {static_cast<time_t>(wait / 1000000000LL),
                    static_cast<long>(wait % 1000000000LL)};
        timeout = &relative;
    }
    const int ready = ::ppoll(all.data(), all.size(), timeout, nullptr);
    if (ready < 0 && errno != EINTR)
        throw Failure{std::string("cannot wait: ") + std::strerror(errno)};
    for (std::size_t i = 0; i < fds.size(); ++i) fds[i].revents = ready > 0 ? all[i].revents : 0;
    if (ready > 0) {
        for (std::size_t i = fds.size(); i < all.size(); ++i) {
            if (!(all[i].revents & POLLIN)) continue;
            if (all[i].fd == timer_) {
                // 8 bytes: the instant came; ECANCELED: the clock was set. Either way the
                // watcher works out where it is.
                std::uint64_t expirations = 0;
                [[maybe_unused]] const ssize_t n = ::read(timer_, &expirations, sizeof expirations);
            } else {
                drain_zone_watch();
            }
        }
    }
    return true;
}

}  // namespace memora::ical
