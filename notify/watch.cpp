// The watcher's loop.
#include "notify/watch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ical/data_dir.h"

namespace memora::ical {

namespace {

// With the directory watched, a wake-up every few minutes looks at the files' stamps for a
// change no watch saw (and catches a clock step the kernel could not report); without a
// watch it is the re-read that takes a change into account within a minute.
constexpr int CAP_WATCHED_S = 5 * 60;
constexpr int CAP_UNWATCHED_S = 60;
// Woken a little after the minute begins, never a hair before it.
constexpr long PAST_BOUNDARY_NS = 50 * 1000000L;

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

Watcher::Watcher(ReminderSource& source, Notifier& notifier, AlarmRecord& record, WatchClock& clock)
    : source_(source), notifier_(notifier), record_(record), clock_(clock) {}

const std::vector<Alarm>& Watcher::alarms_for(double day) {
    auto it = days_.find(day);
    if (it != days_.end()) return it->second;
    // A few days at most are ever asked for together (today, tomorrow across midnight).
    if (days_.size() > 3) days_.clear();
    const ReminderBook& book = source_.book();
    return days_[day] = day_alarms(*book.table, book.count, day);
}

void Watcher::refresh() {
    if (source_.refresh()) days_.clear();
}

void Watcher::ring_at(UtcMinute m) {
    const MinuteSpan span = minutes_beginning_at(m);
    for (AbsMinute local = span.first; local <= span.last; ++local) {
        const double day = static_cast<double>(local / MINUTES_PER_DAY);
        const int minute = static_cast<int>(local % MINUTES_PER_DAY);
        for (const Alarm& alarm : alarms_for(day)) {
            if (alarm.minute != minute) continue;
            if (record_.claim(occurrence_key(source_.scope(), day, alarm), local))
                all_given_ = notifier_.deliver(alarm.text) && all_given_;
        }
    }
}

bool Watcher::any_alarm(const MinuteSpan& span) {
    for (AbsMinute local = span.first; local <= span.last; ++local) {
        const int minute = static_cast<int>(local % MINUTES_PER_DAY);
        for (const Alarm& alarm : alarms_for(static_cast<double>(local / MINUTES_PER_DAY)))
            if (alarm.minute == minute) return true;
    }
    return false;
}

timespec Watcher::next_wake(const timespec& now, int cap_s) {
    const std::time_t limit = now.tv_sec + cap_s;
    for (UtcMinute m = now.tv_sec / 60 + 1; m * 60 <= limit; ++m)
        if (any_alarm(minutes_beginning_at(m)))
            return {static_cast<std::time_t>(m * 60), PAST_BOUNDARY_NS};
    return {limit, now.tv_nsec};
}

bool Watcher::check_once() {
    std::string failure;
    if (!source_.refresh(&failure) && !source_.readable()) throw Failure{failure};
    ring_at(clock_.now().tv_sec / 60);
    // A cron job should not end before its notification program has had its chance; a
    // program that takes longer is left running.
    notifier_.wait_children(10);
    return all_given_;
}

int Watcher::run() {
    sigset_t mask, before;
    sigemptyset(&mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) sigaddset(&mask, s);
    // Blocked before any thread starts (GDBus has one), so every thread leaves them to the
    // signalfd.
    if (::pthread_sigmask(SIG_BLOCK, &mask, &before) != 0)
        throw Failure{std::string("cannot block signals: ") + std::strerror(errno)};
    struct Restore {
        sigset_t mask;
        ~Restore() { ::pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{before};
    Fd signals{::signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC)};
    if (signals.fd < 0) throw Failure{std::string("cannot watch signals: ") + std::strerror(errno)};
    // A notification program or a reader of our output that went away must not end the
    // watcher; nor may a bell rung from the background stop it.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGTTOU, SIG_IGN);

    record_.announce();
    DirWatch watch;
    watch.ensure(source_.directory());
    refresh();
    UtcMinute last = clock_.now().tv_sec / 60 - 1;
    for (;;) {
        const timespec now = clock_.now();
        const UtcMinute present = now.tv_sec / 60;
        for (UtcMinute m = first_minute_to_check(last, present); m <= present; ++m) ring_at(m);
        last = present;
        notifier_.reap();

        const int cap = watch.wd >= 0 ? CAP_WATCHED_S : CAP_UNWATCHED_S;
        pollfd fds[2] = {{signals.fd, POLLIN, 0}, {watch.inotify.fd, POLLIN, 0}};
        if (!clock_.wait_until(next_wake(now, cap), {fds, watch.inotify.fd >= 0 ? 2u : 1u}))
            return EXIT_OK;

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
