// The scheduling rules: the next date of each kind, the last weekday of a month, and the
// update pass over a table and its file (copies, successors, their lifetime, a full table,
// the end of the calendar).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/store.h"
#include "core/update.h"
#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/script/script_platform.h"
#include "tests/support/reminders.h"

namespace memora {
namespace {

using platform::script::ScriptPlatform;
using testing::remind;

// A date of the calendar written month/day/year with a two-digit year, as the examples are.
double on(int month, int day, int yy) {
    return DATE2SER(month, day, yy < 80 ? 2000 + yy : 1900 + yy);
}

std::string shown(double serial) {
    const DateTexts t = SER2DATE(serial, DATEFMT_US);
    return t.WDAYABBR + " " + t.SHORTDATE;
}

TEST(WeekOfMonth, SevenDaysAWeekAndAFifthFromThe29th) {
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(WEEKOFMONTH(day), day <= 28 ? (day + 6) / 7 : 5) << day;
}

class Rules : public ::testing::Test {
  protected:
    // The date the rule of `kind` gives a reminder dated `old` when the pass runs on `today`.
    std::string next(const std::string& kind, double old, double today) {
        r.TODAY = today;
        return shown(next_date(r, remind(old).kind(kind)));
    }
    ScriptPlatform io;
    memora::Run r{io};
};

TEST_F(Rules, MonthlySameWeekdayInTheSameWeekOfTheNextMonth) {
    struct Case {
        double old;
        const char* want;
    };
    const Case cases[] = {
        {on(1, 1, 96), "Mon 2/5/96"},
        {on(1, 7, 96), "Sun 2/4/96"},
        {on(1, 8, 96), "Mon 2/12/96"},
        {on(5, 15, 96), "Wed 6/19/96"},
        {on(12, 30, 96), "Mon 1/27/97"},
        // a fifth week counts as the fourth
        {on(1, 29, 96), "Mon 2/26/96"},
        {on(1, 31, 96), "Wed 2/28/96"},
        {on(2, 29, 96), "Thu 3/28/96"},
    };
    for (const Case& k : cases) EXPECT_EQ(next("MN", k.old, k.old + 1), k.want) << shown(k.old);
}

TEST_F(Rules, MonthlyLateByMonthsStaysInTheFourthWeekOnceMovedThere) {
    EXPECT_EQ(next("MN", on(1, 29, 96), on(6, 1, 96)), "Mon 6/24/96");
    EXPECT_EQ(next("MN", on(1, 8, 96), on(6, 15, 99)), "Mon 7/12/99");
}

// Every day of the calendar: one step lands in the next month, on the same weekday, in the
// same week (the fourth for a fifth), four or five weeks on.
TEST_F(Rules, MonthlyStepFromEveryDayOfTheWindow) {
    for (double old = on(1, 1, 80); old <= on(11, 30, 79); ++old) {
        r.TODAY = old + 1;
        const double got = next_date(r, remind(old).kind("MN"));
        const DateTexts a = SER2DATE(old, 0), b = SER2DATE(got, 0);
        ASSERT_EQ(b.month, a.month % 12 + 1) << shown(old);
        ASSERT_EQ(b.WDAYABBR, a.WDAYABBR) << shown(old);
        ASSERT_EQ(WEEKOFMONTH(b.day), std::min(WEEKOFMONTH(a.day), 4)) << shown(old);
        ASSERT_TRUE(got - old == 28 || got - old == 35) << shown(old);
    }
}

TEST_F(Rules, AnnualOneYearOnOrFourFor29February) {
    EXPECT_EQ(next("YR", on(3, 7, 95), on(3, 8, 95)), "Thu 3/7/96");
    EXPECT_EQ(next("YR", on(3, 7, 95), on(3, 8, 96)), "Fri 3/7/97");
    EXPECT_EQ(next("YR", on(2, 29, 96), on(3, 1, 96)), "Tue 2/29/00");
    EXPECT_EQ(next("YR", on(2, 29, 00), on(3, 1, 00)), "Sun 2/29/04");
    EXPECT_EQ(next("YR", on(12, 31, 99), on(1, 1, 00)), "Sun 12/31/00");
    EXPECT_EQ(next("YR", on(3, 7, 95), on(3, 7, 96)), "Thu 3/7/96");  // today qualifies
}

// At the end of the calendar a year's step must go on to 2080, not back to 1980.
TEST_F(Rules, AnnualAtTheEndOfTheWindowEnds) {
    r.TODAY = on(3, 1, 79);
    EXPECT_EQ(next_date(r, remind(on(2, 29, 76)).kind("YR")), DATE2SER(2, 29, 2080));
    r.TODAY = on(6, 2, 79);
    EXPECT_EQ(next_date(r, remind(on(6, 1, 79)).kind("YR")), DATE2SER(6, 1, 2080));
    r.TODAY = on(12, 31, 79);
    EXPECT_EQ(next_date(r, remind(on(2, 29, 76)).kind("YR")), DATE2SER(2, 29, 2080));
}

TEST_F(Rules, BiWeeklyAndWeeklyInWholeStepsToTodayOrLater) {
    EXPECT_EQ(next("BW", on(3, 1, 96), on(3, 20, 96)), "Fri 3/29/96");
    EXPECT_EQ(next("BW", on(3, 1, 96), on(3, 15, 96)), "Fri 3/15/96");
    EXPECT_EQ(next("WK", on(3, 1, 96), on(3, 8, 96)), "Fri 3/8/96");
    EXPECT_EQ(next("WK", on(3, 1, 96), on(3, 9, 96)), "Fri 3/15/96");
    EXPECT_EQ(next("WK", on(12, 28, 99), on(1, 2, 00)), "Tue 1/4/00");
}

TEST_F(Rules, LastWeekdayOfTheMonthFromTodayOnly) {
    struct Case {
        const char* code;
        double today;
        const char* want;
    };
    const Case cases[] = {
        {"FR", on(3, 1, 96), "Fri 3/29/96"},  {"FR", on(3, 29, 96), "Fri 3/29/96"},
        {"FR", on(3, 30, 96), "Fri 4/26/96"}, {"FR", on(12, 31, 96), "Fri 1/31/97"},
        {"SU", on(3, 1, 96), "Sun 3/31/96"},  {"SA", on(3, 1, 96), "Sat 3/30/96"},
        {"TH", on(2, 1, 96), "Thu 2/29/96"},  // February of a leap year has 29 days
        {"FR", on(2, 1, 97), "Fri 2/28/97"},  // of a common year 28
        {"SA", on(2, 1, 97), "Sat 2/22/97"},  {"MO", on(12, 31, 79), "Mon 1/29/80"},
    };
    for (const Case& k : cases) {
        r.TODAY = k.today;
        EXPECT_EQ(shown(LASTWKDAY(r, k.code)), k.want) << k.code << " " << shown(k.today);
    }
    // The old date plays no part: a reminder from a leap-year February moves to the last
    // Friday of February of today's common year.
    EXPECT_EQ(next("FR", on(2, 23, 96), on(2, 10, 97)), "Fri 2/28/97");
}

TEST_F(Rules, OneTimeAndUnknownKindsHaveNoNextDate) {
    EXPECT_EQ(next("OT", on(3, 1, 96), on(3, 20, 96)), "Fri 3/1/96");
    EXPECT_EQ(next("", on(3, 1, 96), on(3, 20, 96)), "Fri 3/1/96");
}

// ---- the update pass over a table and its file ----------------------------------------

class Pass : public ::testing::Test {
  protected:
    void SetUp() override {
        io.clock.set(1996, 3, 1, 9 * 3600);
        r.active.name = "Personal.Dat";
    }
    void seed(const std::vector<Reminder>& rems) {
        r.RECCOUNT = static_cast<int>(rems.size());
        for (size_t i = 0; i < rems.size(); ++i) r.table[i + 1] = rems[i];
        io.disk.put(r.active.name, format_reminder_file(r.table, r.RECCOUNT));
    }
    void pass_on(double today) {
        r.TODAY = today;
        UPDATEALL(r);
        // The table is what was saved: the pass ends by reading its own file back.
        auto fromFile = std::make_unique<ReminderTable>();
        ASSERT_EQ(parse_reminder_file(io.disk.get(r.active.name), *fromFile), r.RECCOUNT);
        for (int i = 1; i <= r.RECCOUNT; ++i) ASSERT_EQ((*fromFile)[i].date, r.table[i].date);
    }
    std::vector<Reminder> live() const { return select(false); }
    std::vector<Reminder> copies() const { return select(true); }
    std::vector<Reminder> select(bool copy) const {
        std::vector<Reminder> out;
        for (int i = 1; i <= r.RECCOUNT; ++i)
            if (r.table[i].date >= 1 && (r.table[i].warnMinutes >= PASTMARK) == copy)
                out.push_back(r.table[i]);
        return out;
    }
    // The copies a weekly reminder first dated `first` leaves by `today`: one for each past
    // occurrence of the last three days, oldest first.
    static std::vector<double> weekly_copy_dates(double first, double today) {
        std::vector<double> dates;
        for (double d = first; d < today; d += 7)
            if (d >= today - 3) dates.push_back(d);
        return dates;
    }
    ScriptPlatform io;
    memora::Run r{io};
};

TEST_F(Pass, ReminderDatedTodayWaitsAndMovesTheNextDay) {
    seed({remind(on(3, 1, 96)).kind("WK").at(9 * 60, "9:00A").warn(15).note("note")});
    pass_on(on(3, 1, 96));
    ASSERT_EQ(r.RECCOUNT, 1);
    EXPECT_EQ(r.table[1].date, on(3, 1, 96));
    EXPECT_EQ(r.table[1].warnMinutes, 15);

    pass_on(on(3, 2, 96));
    ASSERT_EQ(r.RECCOUNT, 2);
    EXPECT_EQ(r.table[1].date, on(3, 1, 96));  // the copy, sorted first
    EXPECT_EQ(r.table[1].warnMinutes, 15 + PASTMARK);
    EXPECT_EQ(r.table[2].date, on(3, 8, 96));
    EXPECT_EQ(r.table[2].warnMinutes, 15);
    EXPECT_EQ(r.table[2].note1, r.table[1].note1);
    EXPECT_EQ(r.table[2].timeText, "9:00A");
}

TEST_F(Pass, CopiesLiveThreeDaysThenGo) {
    seed({
        remind(on(3, 1, 96)).kind("WK").at(9 * 60, "9:00A").warn(10 + PASTMARK).note("weekly copy"),
        remind(on(3, 1, 96)).note("one time"),
        remind(on(3, 1, 96)).kind("XX").note("unknown kind"),
        remind(on(3, 1, 96)).kind("WK").at(9 * 60, "9:00A").warn(1000).note("warning of 1000"),
    });
    pass_on(on(3, 2, 96));
    ASSERT_EQ(copies().size(), 4u);  // the one-time and unknown kinds end as copies
    EXPECT_TRUE(live().empty());     // and nothing of theirs goes on
    for (const Reminder& c : copies()) EXPECT_EQ(c.date, on(3, 1, 96)) << c.note1;

    pass_on(on(3, 4, 96));
    EXPECT_EQ(copies().size(), 4u);
    pass_on(on(3, 5, 96));
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(live().empty());
    EXPECT_EQ(r.RECCOUNT, 1);  // the one blank record compaction keeps
    EXPECT_LT(r.table[1].date, 1);
}

// A weekly reminder followed every day for seven weeks: always exactly one live reminder,
// on its Friday, and a copy of each past Friday for the three days after it.
TEST_F(Pass, WeeklyChainDayByDay) {
    seed({remind(on(3, 1, 96)).kind("WK").at(9 * 60, "9:00A").warn(5).note("weekly")});
    for (double today = on(3, 1, 96); today <= on(4, 19, 96); ++today) {
        pass_on(today);
        const std::vector<Reminder> now = live();
        ASSERT_EQ(now.size(), 1u) << shown(today);
        EXPECT_GE(now[0].date, today);
        EXPECT_LT(now[0].date, today + 7);
        EXPECT_EQ(SER2WDAY(now[0].date), "Fri");
        std::vector<double> got;
        for (const Reminder& c : copies()) {
            got.push_back(c.date);
            EXPECT_EQ(c.warnMinutes, 5 + PASTMARK);
        }
        EXPECT_EQ(got, weekly_copy_dates(on(3, 1, 96), today)) << shown(today);
    }
}

// A warning below zero can only come from a file written by something else; every redraw
// runs the pass, and the reminder must still go on as one copy and one successor.
TEST_F(Pass, ANegativeWarningStillGivesOneCopyAndOneSuccessor) {
    seed({remind(on(3, 1, 96)).kind("WK").at(9 * 60, "9:00A").warn(-30).note("edited by hand")});
    for (double today = on(3, 2, 96); today <= on(3, 30, 96); ++today) {
        pass_on(today);
        pass_on(today);
        ASSERT_EQ(live().size(), 1u) << shown(today);
        EXPECT_EQ(live()[0].warnMinutes, -30);
        std::vector<double> got;
        for (const Reminder& c : copies()) {
            got.push_back(c.date);
            EXPECT_EQ(c.warnMinutes, PASTMARK);
        }
        EXPECT_EQ(got, weekly_copy_dates(on(3, 1, 96), today)) << shown(today);
    }
}

TEST_F(Pass, TemporarilyDeletedReminderComesBackAsCopyAndSuccessor) {
    seed(
        {remind(on(3, 1, 96)).kind("WK").at(9 * 60, "9:00A").warn(20).status("TD").note("hidden")});
    pass_on(on(3, 2, 96));
    ASSERT_EQ(r.RECCOUNT, 2);
    EXPECT_EQ(r.table[1].status, "ON");
    EXPECT_EQ(r.table[1].warnMinutes, 20 + PASTMARK);
    EXPECT_EQ(r.table[2].status, "ON");
    EXPECT_EQ(r.table[2].warnMinutes, 20);
    EXPECT_EQ(r.table[2].date, on(3, 8, 96));
}

TEST_F(Pass, FileNotOpenedForYearsMovesEveryKindInOnePass) {
    seed({
        remind(on(3, 1, 96)).kind("WK").note("weekly"),
        remind(on(3, 8, 96)).kind("BW").note("bi-weekly"),
        remind(on(1, 8, 96)).kind("MN").note("monthly"),
        remind(on(1, 31, 96)).kind("MN").note("monthly, fifth week"),
        remind(on(3, 7, 95)).kind("YR").note("annual"),
        remind(on(2, 29, 96)).kind("YR").note("leap day"),
        remind(on(3, 29, 96)).kind("TH").note("last Thursday"),
        remind(on(3, 31, 96)).kind("SU").note("last Sunday"),
        remind(on(3, 1, 96)).note("one time"),
        remind(0.5).kind("WK").note("blank slot"),
    });
    pass_on(on(6, 15, 99));
    struct Want {
        const char* note;
        const char* date;
    };
    const Want wants[] = {
        {"weekly", "Fri 6/18/99"},        {"bi-weekly", "Fri 6/25/99"},
        {"monthly", "Mon 7/12/99"},       {"monthly, fifth week", "Wed 6/23/99"},
        {"annual", "Tue 3/7/00"},         {"leap day", "Tue 2/29/00"},
        {"last Thursday", "Thu 6/24/99"}, {"last Sunday", "Sun 6/27/99"},
    };
    const std::vector<Reminder> now = live();
    ASSERT_EQ(now.size(), std::size(wants));
    for (const Want& w : wants) {
        int found = 0;
        for (const Reminder& rem : now)
            if (rem.note1 == w.note) {
                ++found;
                EXPECT_EQ(shown(rem.date), w.date) << w.note;
            }
        EXPECT_EQ(found, 1) << w.note;
    }
    // Each old date is left as a copy until the next pass, which finds it long past.
    EXPECT_EQ(copies().size(), 9u);
    pass_on(on(6, 15, 99));
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(live().size(), std::size(wants));
}

// All 600 slots due at once: none has room for a successor, so each moves on itself.
TEST_F(Pass, FullTableOfDueRemindersLosesNothing) {
    std::vector<Reminder> rems;
    for (int i = 0; i < MAXSLOTS; ++i)
        rems.push_back(remind(on(3, 1, 96) - i % 5)
                           .kind("WK")
                           .status(i % 2 ? "TD" : "ON")
                           .note("reminder " + std::to_string(i)));
    seed(rems);
    pass_on(on(3, 2, 96));
    ASSERT_EQ(r.RECCOUNT, MAXSLOTS);
    const std::vector<Reminder> now = live();
    ASSERT_EQ(now.size(), static_cast<size_t>(MAXSLOTS));
    for (const Reminder& rem : now) {
        EXPECT_GE(rem.date, on(3, 2, 96));
        EXPECT_EQ(rem.status, "ON");
    }
}

// Nearly full: the first due reminders get copies and successors until slot 600 is used,
// the rest move on in place.
TEST_F(Pass, NearlyFullTableFillsSlot600ThenMovesInPlace) {
    std::vector<Reminder> rems;
    for (int i = 0; i < MAXSLOTS - 3; ++i)
        rems.push_back(remind(on(4, 1, 96)).note("later " + std::to_string(i)));
    for (int i = 0; i < 5; ++i)
        rems[i] = remind(on(3, 1, 96)).kind("WK").note("due " + std::to_string(i));
    seed(rems);
    pass_on(on(3, 2, 96));
    ASSERT_EQ(r.RECCOUNT, MAXSLOTS);
    int dueLive = 0, dueCopies = 0;
    for (int i = 1; i <= r.RECCOUNT; ++i) {
        if (r.table[i].note1.rfind("due ", 0) != 0) continue;
        if (r.table[i].warnMinutes >= PASTMARK) {
            ++dueCopies;
        } else {
            ++dueLive;
            EXPECT_EQ(r.table[i].date, on(3, 8, 96));
        }
    }
    EXPECT_EQ(dueLive, 5);
    EXPECT_EQ(dueCopies, 3);
}

TEST_F(Pass, AnnualReminderAtTheEndOfTheWindowMovesOn) {
    seed({remind(on(2, 29, 76)).kind("YR").note("leap day"),
          remind(on(6, 1, 79)).kind("YR").note("June")});
    pass_on(on(6, 2, 79));
    const std::vector<Reminder> now = live();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].date, DATE2SER(2, 29, 2080));
    EXPECT_EQ(now[1].date, DATE2SER(6, 1, 2080));
}

}  // namespace
}  // namespace memora
