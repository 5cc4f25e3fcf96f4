// memora-ical notify: which reminders ring at which minute of a day, by memora's own alarm
// rule. Pure: a table and a day in, the day's alarms out; no clock, no files.
//
// The rule, as the main screen applies it: a reminder dated today with a time and a
// warning above 0, status ON, not a past-occurrence copy, rings in the minute of the day
// INT(1440 * timeFraction - warnMinutes + 0.1). The table is first brought up to the day
// by the update pass (in memory only), so a weekly reminder still carrying last week's
// date rings today although memora has not been opened today.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/reminder.h"

namespace memora::ical {

inline constexpr int MINUTES_PER_DAY = 1440;

// A local minute counted from the start of day serial 0: day * 1440 + minute of the day.
using AbsMinute = std::int64_t;

// An alarm minute the watcher slept through (a busy machine, a laptop's suspend) still
// rings, late, when it is at most this many minutes old; an older one is let go, as
// memora's screen lets go of a minute it did not see.
inline constexpr int LATE_LIMIT_MINUTES = 10;

// The first minute a check at `now` looks at, the previous check having looked at
// `last`: the minutes in between, at most LATE_LIMIT_MINUTES back, and `now` itself in any
// case (a reminder added within the minute, or a clock set back, still rings once). The
// watcher counts these in UTC minutes, so the limit is one of real time: the local clock
// skipping an hour in spring makes no alarm "late".
std::int64_t first_minute_to_check(std::int64_t last, std::int64_t now);

// One alarm of a day.
struct Alarm {
    int minute = 0;    // minute of the day it rings in, 0..1439
    std::string text;  // the notification's text: time text and note 1, in UTF-8
    int ordinal = 0;   // counts alarms of the same minute and text, so twins ring twice
    bool operator==(const Alarm&) const = default;
};

// The minute of the day a reminder's alarm belongs to; negative when the warning reaches
// back past midnight (such an alarm never comes, as in memora).
int alarm_minute(const Reminder& rem);

// "9:45A Call the dentist": the time text and note 1 as the main screen shows them, note 1
// without its trailing blanks, code page 437 turned into UTF-8.
std::string alarm_text(const Reminder& rem);

// The alarms of `day` (a day serial) from slots 1..count, in minute order (slot order
// within a minute). The table itself is left as it is.
std::vector<Alarm> day_alarms(const ReminderTable& table, int count, double day);

}  // namespace memora::ical
