// The watcher's loop.
#include "notify/watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ical/data_dir.h"
#include "model/calendar.h"

namespace memora::ical {

namespace {

// With the directory watched, a wake-up every few minutes only guards against a sleep
// that outlasted a suspend or a clock set; without a watch it is also the re-read that
// takes a change into account within a minute.
constexpr int CAP_WATCHED_MS = 5 * 60 * 1000;
constexpr int CAP_UNWATCHED_MS = 60 * 1000;
// Woken a little after the minute begins, never a hair before it.
constexpr double PAST_BOUNDARY_MS = 50;

// A file is complete when it is closed after writing or renamed into place; its creation
// is left out, since a file written in place would be read while still empty.
constexpr std::uint32_t DIR_EVENTS = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// An owned file descriptor.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The directory watch, added again when the directory was moved away and back.
struct DirWatch {
    Fd inotify{::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    int wd = -1;
    void ensure(const std::filesystem::path& dir) {
        if (inotify.fd >= 0 && wd < 0)
            wd = ::inotify_add_watch(inotify.fd, dir.c_str(), DIR_EVENTS);
    }
    // Reads the queued events; the names do not matter, the files' stamps decide.
    void drain() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(inotify.fd, buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                    if (wd >= 0) ::inotify_rm_watch(inotify.fd, wd);
                    wd = -1;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
};

}  // namespace

LocalNow local_now() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const std::time_t secs = ts.tv_sec;
    ::localtime_r(&secs, &local);
    LocalNow now;
    now.day = today_serial(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    now.minute = local.tm_hour * 60 + local.tm_min;
    now.seconds = local.tm_sec + ts.tv_nsec / 1e9;
    return now;
}

int sleep_ms(const LocalNow& now, int target, int cap_ms) {
    const double ms = ((target - now.minute) * 60.0 - now.seconds) * 1000.0 + PAST_BOUNDARY_MS;
    return static_cast<int>(std::clamp(std::ceil(ms), 1.0, static_cast<double>(cap_ms)));
}

Watcher::Watcher(ReminderSource& source, Notifier& notifier, AlarmRecord& record)
    : source_(source), notifier_(notifier), record_(record) {}

const std::vector<Alarm>& Watcher::alarms_for(double day) {
    auto it = days_.find(day);
    if (it != days_.end()) return it->second;
    // Two days at most are ever asked for together (a late check across midnight).
    if (days_.size() > 2) days_.clear();
    const ReminderBook& book = source_.book();
    return days_[day] = day_alarms(*book.table, book.count, day);
}

void Watcher::refresh() {
    if (source_.refresh()) days_.clear();
}

void Watcher::ring_due(AbsMinute from, AbsMinute to) {
    for (AbsMinute m = from; m <= to; ++m) {
        const double day = static_cast<double>(m / MINUTES_PER_DAY);
        const int minute = static_cast<int>(m % MINUTES_PER_DAY);
        for (const Alarm& alarm : alarms_for(day)) {
            if (alarm.minute != minute) continue;
            if (record_.claim(occurrence_key(source_.scope(), day, alarm), m))
                notifier_.deliver(alarm.text);
        }
    }
}

void Watcher::check_once() {
    std::string failure;
    if (!source_.refresh(&failure) && !source_.readable()) throw Failure{failure};
    const AbsMinute now = local_now().abs();
    ring_due(now, now);
    // A cron job should not end before its notification program has had its chance; a
    // program that takes longer is left running.
    notifier_.wait_children(10);
}

int Watcher::run() {
    sigset_t mask;
    sigemptyset(&mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&mask, s);
    if (::sigprocmask(SIG_BLOCK, &mask, nullptr) != 0)
        throw Failure{std::string("cannot block signals: ") + std::strerror(errno)};
    Fd signals{::signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC)};
    if (signals.fd < 0) throw Failure{std::string("cannot watch signals: ") + std::strerror(errno)};
    // A notification program or a reader of our output that went away must not end the
    // watcher; nor may a bell rung from the background stop it.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGTTOU, SIG_IGN);

    DirWatch watch;
    watch.ensure(source_.directory());
    refresh();
    AbsMinute last = local_now().abs() - 1;
    for (;;) {
        const LocalNow now = local_now();
        ring_due(first_minute_to_check(last, now.abs()), now.abs());
        last = now.abs();
        notifier_.reap();

        const int target = next_alarm_minute(alarms_for(now.day), now.minute);
        const int cap = watch.wd >= 0 ? CAP_WATCHED_MS : CAP_UNWATCHED_MS;
        const int ms = sleep_ms(now, target, cap);
        pollfd fds[2] = {{signals.fd, POLLIN, 0}, {watch.inotify.fd, POLLIN, 0}};
        const timespec timeout{ms / 1000, (ms % 1000) * 1000000L};
        const int ready = ::ppoll(fds, watch.inotify.fd >= 0 ? 2 : 1, &timeout, nullptr);
        if (ready < 0 && errno != EINTR)
            throw Failure{std::string("cannot wait: ") + std::strerror(errno)};

        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            while (::read(signals.fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo != SIGCHLD) {
                    notifier_.reap();
                    return EXIT_OK;
                }
            }
            notifier_.reap();
        }
        if (watch.inotify.fd >= 0 && (fds[1].revents & POLLIN)) watch.drain();
        // Every wake-up looks at the files' stamps, the fallback for a change no watch saw.
        watch.ensure(source_.directory());
        refresh();
    }
}

}  // namespace memora::ical
