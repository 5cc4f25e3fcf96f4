// The alarm rule of memora-ical notify: which of a table's reminders ring on a day, at
// which minute, with which text; and which minutes a late check still looks at.
#include <gtest/gtest.h>

#include <memory>

#include "model/calendar.h"
#include "notify/schedule.h"
#include "tests/support/reminders.h"

namespace memora::ical {
namespace {

using testing::remind;

TEST(AlarmMinute, IsTheTimeLessTheWarningForEveryMinuteOfTheDay) {
    // 1440 * a single-precision fraction falls just short of the whole minute for many
    // times of day; the rule's 0.1 must carry every one of them back before INT cuts.
    for (int warn : {1, 15, 90, 999}) {
        for (int minutes = 0; minutes < MINUTES_PER_DAY; ++minutes) {
            const Reminder r = remind(1).at(minutes, "x").warn(warn).note("n");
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
        remind(today).at(9 * 60 + 45, "9:45A").warn(15).note("Dentist"),           // 9:30
        remind(today).at(10 * 60, "10:00A").note("No warning"),                    // never
        remind(today).at(11 * 60, "11:00A").warn(10).status("TD").note("Hidden"),  // never
        remind(today).at(12 * 60, "12:00P").warn(PASTMARK + 10).note("A copy"),    // never
        remind(today + 1).at(9 * 60, "9:00A").warn(5).note("Tomorrow"),            // not today
        remind(today).at(14 * 60, "2:00P").warn(30).note("Call Ann"),              // 13:30
        remind(today).at(13 * 60 + 45, "1:45P").warn(15).note("Call Bob"),         // 13:30 as well
        remind(today).at(10, "12:10A").warn(15).note("Before midnight"),           // never comes
        remind(last_week)
            .kind("WK")
            .at(8 * 60, "8:00A")
            .warn(5)
            .note("Weekly, not moved on yet"),  // 7:55
        remind(last_week)
            .kind("WK")
            .at(8 * 60 + 30, "8:30A")
            .warn(5)
            .status("TD")
            .note("Weekly, deleted last week"),
        remind(last_week).kind("BW").at(9 * 60, "9:00A").warn(5).note("Bi-weekly, next week"),
        remind(today - 2).at(9 * 60, "9:00A").warn(5).note("One time, passed"),
        remind(today).at(16 * 60, "16:00").warn(1).note("Caf\x82 with Eve   "),  // 15:59
        remind(today).at(0).warn(5).note("A warning without a time"),            // never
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
    (*table)[1] = remind(day).at(600, "10:00A").warn(10).note("Same");
    (*table)[2] =
        remind(day).at(595, "9:55A").warn(5).note("Other");  // same minute between the twins
    (*table)[3] = remind(day).at(600, "10:00A").warn(10).note("Same");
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
