// memora-ical notify: the watcher. It sleeps in one ppoll until the next minute that has an
// alarm (or midnight, when the day's alarms are worked out anew), a change in the data
// directory (inotify), or a signal (signalfd: SIGTERM, SIGINT and SIGHUP end it with status
// 0, SIGCHLD collects an ended notification program). No fixed tick: an idle day costs a
// wake-up per alarm, one at midnight and one every few minutes against a suspend or a
// clock set meanwhile.
#pragma once
#include <map>
#include <vector>

#include "notify/deliver.h"
#include "notify/record.h"
#include "notify/schedule.h"
#include "notify/source.h"

namespace memora::ical {

// The local date and time, in the terms of the alarm rule.
struct LocalNow {
    double day = 0;      // today's day serial
    int minute = 0;      // minute of the day, 0..1439
    double seconds = 0;  // seconds into that minute
    AbsMinute abs() const { return static_cast<AbsMinute>(day) * MINUTES_PER_DAY + minute; }
};

// The system clock (CLOCK_REALTIME) as local time.
LocalNow local_now();

// Milliseconds from `now` until just past the start of minute `target` of the same day
// (MINUTES_PER_DAY: midnight), at least 1 and at most `cap_ms`.
int sleep_ms(const LocalNow& now, int target, int cap_ms);

class Watcher {
  public:
    Watcher(ReminderSource& source, Notifier& notifier, AlarmRecord& record);

    // Watches until a signal ends it; returns the exit status.
    int run();
    // Checks the present minute once (--once). Failure when the file cannot be read.
    void check_once();

  private:
    const std::vector<Alarm>& alarms_for(double day);
    void ring_due(AbsMinute from, AbsMinute to);
    void refresh();

    ReminderSource& source_;
    Notifier& notifier_;
    AlarmRecord& record_;
    std::map<double, std::vector<Alarm>> days_;  // the alarms of the days asked for lately
};

}  // namespace memora::ical
