// memora-ical notify: the watcher. It sleeps in one wait (clock.h) until the next minute
// that has an alarm, a change in the data directory (inotify), a clock set, a zone change
// or a signal (signalfd: SIGTERM, SIGINT and SIGHUP end it with status 0, SIGCHLD collects
// an ended notification program). No fixed tick: an idle hour costs a wake-up per alarm and
// one every five minutes, which looks at the files' stamps where no watch saw a change.
//
// It counts in UTC minutes: at each minute boundary it has passed, the local minutes that
// began there (clock.h) are the ones whose alarms ring. So a clock set forward rings what
// it skipped over within the late limit, a clock set back rings nothing twice (the
// record), and at daylight saving time the skipped hour's alarms ring at its end, the
// repeated hour's once.
#pragma once
#include <map>
#include <vector>

#include "notify/clock.h"
#include "notify/deliver.h"
#include "notify/record.h"
#include "notify/schedule.h"
#include "notify/source.h"

namespace memora::ical {

class Watcher {
  public:
    Watcher(ReminderSource& source, Notifier& notifier, AlarmRecord& record, WatchClock& clock);

    // Watches until a signal ends it (or the clock's wait says so); returns the exit status.
    int run();
    // Checks the present minute once (--once): Failure when the file cannot be read;
    // false when an alarm could not be given as asked.
    bool check_once();

  private:
    const std::vector<Alarm>& alarms_for(double day);
    // Rings the alarms of the local minutes beginning at the boundary of UTC minute `m`.
    void ring_at(UtcMinute m);
    // The instant to wake at: just past the next boundary within `cap_s` seconds with an
    // alarm, else `cap_s` seconds on.
    timespec next_wake(const timespec& now, int cap_s);
    bool any_alarm(const MinuteSpan& span);
    void refresh();

    ReminderSource& source_;
    Notifier& notifier_;
    AlarmRecord& record_;
    WatchClock& clock_;
    std::map<double, std::vector<Alarm>> days_;  // the alarms of the days asked for lately
    bool all_given_ = true;
};

}  // namespace memora::ical
