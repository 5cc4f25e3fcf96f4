// memora-ical notify: the watcher's clock. The watcher reads the wall clock and sleeps until
// a wall-clock instant through this interface, so tests can step the clock (a clock set,
// a resume, a zone change) where the real one cannot be touched.
//
// The system clock sleeps on a CLOCK_REALTIME timerfd armed for an absolute instant with
// TFD_TIMER_CANCEL_ON_SET: it fires at that wall-clock time however the clock got there
// (running, set forward, or a resume from suspend, which the monotonic clock does not
// count), and the kernel cancels it when the clock is set, which wakes the watcher to work
// out its next instant afresh. A change of /etc/localtime (a new time zone) wakes it too.
#pragma once
#include <poll.h>
#include <time.h>

#include <cstdint>
#include <ctime>
#include <span>
#include <utility>

#include "notify/schedule.h"

namespace memora::ical {

// A UTC minute: seconds since the epoch / 60. Local minutes begin at UTC minute
// boundaries in every zone of today, whose offsets are whole minutes.
using UtcMinute = std::int64_t;

// The local minute (day serial * 1440 + minute of the day) the wall clock shows at `t`,
// in the time zone in force (read afresh, so a changed zone counts at once).
AbsMinute local_minute(std::time_t t);

// The local minutes that begin at the boundary of UTC minute `m`: normally the one minute
// the clock shows from then on; at a spring-forward change also the skipped ones before
// it (02:00 to 03:00 at 03:00), so alarms inside the gap ring when the clock reaches its
// end. In a repeated hour (autumn) the minute shown, which has begun before.
struct MinuteSpan {
    AbsMinute first = 0, last = 0;
};
MinuteSpan minutes_beginning_at(UtcMinute m);

class WatchClock {
  public:
    virtual ~WatchClock() = default;
    // CLOCK_REALTIME.
    virtual timespec now() = 0;
    // Sleeps until the wall clock reaches `deadline`, the clock is set or the zone changes,
    // a descriptor of `fds` is ready, or a signal arrives; fills the fds' revents. False
    // when the watcher is to end (a test's clock that has run its course); Failure when
    // the system cannot wait at all.
    virtual bool wait_until(const timespec& deadline, std::span<pollfd> fds) = 0;
};

class SystemClock : public WatchClock {
  public:
    SystemClock();
    ~SystemClock() override;
    SystemClock(const SystemClock&) = delete;
    SystemClock& operator=(const SystemClock&) = delete;

    timespec now() override;
    bool wait_until(const timespec& deadline, std::span<pollfd> fds) override;

  private:
    bool arm(const timespec& deadline);
    void drain_zone_watch();

    int timer_ = -1;       // CLOCK_REALTIME timerfd; -1: a relative timeout instead
    int zone_watch_ = -1;  // inotify on /etc for "localtime"; -1 when TZ is set
};

}  // namespace memora::ical
