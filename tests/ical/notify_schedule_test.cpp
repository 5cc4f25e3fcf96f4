// The alarm rule of memora-ical notify: which of a table's reminders ring on a day, at
// which minute, with which text; and which minutes a late check still looks at.
#include <gtest/gtest.h>

#include <memory>

#include "model/calendar.h"
#include "notify/schedule.h"

namespace memora::ical {
namespace {

// A reminder as memora's add dialogue stores it: the fraction from whole minutes.
Reminder timed(double date, int minutes, const char* text, int warn, const char* note,
               const char* kind = "OT", const char* status = "ON") {
    Reminder r;
    r.date = date;
    r.timeFraction = static_cast<float>(minutes) / 1440.0f;
    r.timeText = text;
    r.warnMinutes = static_cast<std::int16_t>(warn);
    r.kind = kind;
    r.status = status;
    r.note1 = note;
    return r;
}

TEST(AlarmMinute, IsTheTimeLessTheWarningForEveryMinuteOfTheDay) {
    // 1440 * a single-precision fraction falls just short of the whole minute for many
    // times of day; the rule's 0.1 must carry every one of them back before INT cuts.
    for (int warn : {1, 15, 90, 999}) {
        for (int minutes = 0; minutes < MINUTES_PER_DAY; ++minutes) {
            const Reminder r = timed(1, minutes, "x", warn, "n");
            const int want = minutes - warn >= 0 ? minutes - warn : -1;
            ASSERT_EQ(alarm_minute(r), want) << minutes << " minutes, warning " << warn;
        }
    }
}

TEST(DayAlarms, RingsWhatMemorasScreenWouldRingToday) {
    const double today = DATE2SER(12, 28, 2026);  // a Monday
    const double last_week = today - 7;
    auto table = std::make_unique<ReminderTable>();
    const Reminder rows[] = {
        timed(today, 9 * 60 + 45, "9:45A", 15, "Dentist"),                       // 9:30
        timed(today, 10 * 60, "10:00A", 0, "No warning"),                        // never
        timed(today, 11 * 60, "11:00A", 10, "Hidden", "OT", "TD"),               // never
        timed(today, 12 * 60, "12:00P", PASTMARK + 10, "A copy"),                // never
        timed(today + 1, 9 * 60, "9:00A", 5, "Tomorrow"),                        // not today
        timed(today, 14 * 60, "2:00P", 30, "Call Ann"),                          // 13:30
        timed(today, 13 * 60 + 45, "1:45P", 15, "Call Bob"),                     // 13:30 as well
        timed(today, 10, "12:10A", 15, "Before midnight"),                       // never comes
        timed(last_week, 8 * 60, "8:00A", 5, "Weekly, not moved on yet", "WK"),  // 7:55
        timed(last_week, 8 * 60 + 30, "8:30A", 5, "Weekly, deleted last week", "WK", "TD"),
        timed(last_week, 9 * 60, "9:00A", 5, "Bi-weekly, next week", "BW"),
        timed(today - 2, 9 * 60, "9:00A", 5, "One time, passed"),
        timed(today, 16 * 60, "16:00", 1, "Caf\x82 with Eve   "),  // 15:59
        timed(today, 0, "", 5, "A warning without a time"),        // never
    };
    int count = 0;
    for (const Reminder& r : rows) (*table)[++count] = r;
    const auto before = std::make_unique<ReminderTable>(*table);

    const std::vector<Alarm> want = {
        {7 * 60 + 55, "8:00A Weekly, not moved on yet", 0},
        // Moved on, a temporarily deleted reminder comes back, as memora's pass has it.
        {8 * 60 + 25, "8:30A Weekly, deleted last week", 0},
        {9 * 60 + 30, "9:45A Dentist", 0},
        {13 * 60 + 30, "2:00P Call Ann", 0},
        {13 * 60 + 30, "1:45P Call Bob", 0},
        {15 * 60 + 59, "16:00 Caf\u00e9 with Eve", 0},
    };
    EXPECT_EQ(day_alarms(*table, count, today), want);
    EXPECT_TRUE(*table == *before) << "the table itself is never moved on";
}

TEST(DayAlarms, TwinsRingOnceEachAndKeepApartByOrdinal) {
    const double day = DATE2SER(3, 1, 2027);
    auto table = std::make_unique<ReminderTable>();
    (*table)[1] = timed(day, 600, "10:00A", 10, "Same");
    (*table)[2] = timed(day, 595, "9:55A", 5, "Other");  // same minute between the twins
    (*table)[3] = timed(day, 600, "10:00A", 10, "Same");
    const auto alarms = day_alarms(*table, 3, day);
    ASSERT_EQ(alarms.size(), 3u);
    EXPECT_EQ(alarms[0].ordinal, 0);
    EXPECT_EQ(alarms[1].ordinal, 0);
    EXPECT_EQ(alarms[2].text, "10:00A Same");
    EXPECT_EQ(alarms[2].ordinal, 1);
}

TEST(FirstMinuteToCheck, CoversTheMinutesSleptThroughUpToTheLateLimit) {
    const AbsMinute now = 46000LL * MINUTES_PER_DAY + 600;
    struct Case {
        AbsMinute last;
        AbsMinute first;
        const char* why;
    } cases[] = {
        {now - 1, now, "woken on time"},
        {now - 4, now - 3, "woken three minutes late"},
        {now - 100, now - LATE_LIMIT_MINUTES, "after a long suspend: the last minutes only"},
        {now, now, "woken again within the minute: the minute once more"},
        {now + 60, now, "the clock set back an hour"},
    };
    for (const Case& c : cases) EXPECT_EQ(first_minute_to_check(c.last, now), c.first) << c.why;
}

}  // namespace
}  // namespace memora::ical
