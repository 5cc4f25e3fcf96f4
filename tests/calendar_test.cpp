// Day serials, weekdays, the date texts, reading short dates in both orders, the date
// error box and today's date from the clock.
#include "model/calendar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/dates.h"
#include "core/run.h"
#include "model/reminder.h"
#include "platform/cells.h"
#include "platform/platform.h"
#include "platform/script/script_platform.h"
#include "tests/support/box_platforms.h"
#include "tests/support/screen_text.h"

namespace memora {
namespace {

using platform::Cell;
using platform::script::ScriptPlatform;
using testing::attr_of;
using testing::row_text;

// Checks the conversions between serial day numbers, month, day and year, and the short and long
// date texts, for the window from 1 January 1980 to 31 December 2079. The table tests call the
// conversion functions directly, and the day-by-day test feeds the short dates made by SER2DATE
// back into parse_date_text, so formatting and reading must agree. The DateError tests go through
// TEXT2SER with a Run on a platform that records the screen, bells and pause. The last test starts
// from a scripted clock and follows SETTODAY into the Run.
constexpr int US = DATEFMT_US, EU = DATEFMT_EUROPEAN;

// Serial 1 is 1 January 1900 and the count has no 29 February 1900, so 1 January 1980 is 80 * 365
// + 19 leap days + 1 = 29220. The rows sit where an off-by-one would show: both ends of the
// window, the turn of 2000 and the days around the end of February.
TEST(DaySerial, ReferenceDatesAndWeekdays) {
    struct Case {
        int month, day, year;
        double serial;
        const char* weekday;
    };
    const Case cases[] = {
        {1, 1, 1980, 29220, "Tue"},  {3, 7, 1996, 35130, "Thu"},  {12, 31, 1999, 36524, "Fri"},
        {1, 1, 2000, 36525, "Sat"},  {2, 29, 2000, 36584, "Tue"}, {12, 31, 2079, 65744, "Sun"},
        {2, 29, 1996, 35123, "Thu"}, {3, 1, 1996, 35124, "Fri"},  {2, 28, 1997, 35488, "Fri"},
    };
    EXPECT_EQ(DATE2SER(1, 1, 1900), 1);  // the origin, a Monday
    EXPECT_EQ(SER2WDAY(1), "Mon");
    for (const Case& k : cases) {
        EXPECT_EQ(DATE2SER(k.month, k.day, k.year), k.serial) << k.month << "/" << k.day;
        EXPECT_EQ(SER2WDAY(k.serial), k.weekday) << k.serial;
        const DateTexts t = SER2DATE(k.serial, US);
        EXPECT_EQ(t.month, k.month) << k.serial;
        EXPECT_EQ(t.day, k.day) << k.serial;
        EXPECT_EQ(t.year, k.year) << k.serial;
        EXPECT_EQ(t.WDAYABBR, k.weekday) << k.serial;
    }
}

// Every day of the window: back to the same serial, and each day follows the one before
// by one day of the calendar (no doubled 29 February, no lost 1 March).
TEST(DaySerial, EveryDayOfTheWindowConvertsBackAndFollowsTheCalendar) {
    // Place 0 is a filler so that the month number, 1 to 12, indexes the table directly.
    const int lengths[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The walk starts one day before the window, so the first step rolls over to 1 January 1980,
    // which is serial 29220.
    int month = 12, day = 31, year = 1979;
    for (double s = 29220; s <= 65744; ++s) {
        // Taken before the step, so it is the length of the month being left or continued.
        // Division by 4 is enough here: 2000 is a leap year, and 1900 and 2100 lie outside the
        // window.
        const int length = month == 2 && year % 4 == 0 ? 29 : lengths[month];
        if (++day > length) {
            day = 1;
            if (++month > 12) month = 1, ++year;
        }
        const DateTexts t = SER2DATE(s, US);
        // Packs the three numbers into one, such as 19960307 for 7 March 1996, so a single check
        // covers them. ASSERT ends the test at the first wrong day instead of reporting every
        // later one.
        ASSERT_EQ(t.year * 10000 + t.month * 100 + t.day, year * 10000 + month * 100 + day) << s;
        ASSERT_EQ(DATE2SER(t.month, t.day, t.year), s);
        // Month-first text is read as program text, while the next line reads day-first text as
        // typed; both must return to the same serial, which also pins the century given to each
        // two-digit year.
        ASSERT_EQ(parse_date_text(t.SHORTDATE, false, US), s) << t.SHORTDATE;
        ASSERT_EQ(parse_date_text(SER2DATE(s, EU).SHORTDATE, true, EU), s);
        ASSERT_EQ(t.WDAYABBR, SER2WDAY(s));
    }
    // Guards the walk itself: 36525 steps must end in the last year of the window.
    EXPECT_EQ(year, 2079);
}

// The order changes only the arrangement, never the date: 35130 is 3/7/96 or 7/3/96. Month and day
// carry no leading zero, but the two-digit year does, as in 1/5/05. Serial 0 still gives 1 January
// 1900, the date of serial 1, yet its weekday steps back to Sunday.
TEST(DateTexts, FieldsShortDatesAndLongDates) {
    DateTexts t = SER2DATE(35130, US);
    EXPECT_EQ(t.WDAYABBR, "Thu");
    EXPECT_EQ(t.MONTHTXT, "3");
    EXPECT_EQ(t.DAYTXT, "7");
    EXPECT_EQ(t.YEAR2TXT, "96");
    EXPECT_EQ(t.YEAR4TXT, "1996");
    EXPECT_EQ(t.MONTHABBR, "Mar");
    EXPECT_EQ(t.SHORTDATE, "3/7/96");
    EXPECT_EQ(SER2DATE(35130, EU).SHORTDATE, "7/3/96");
    EXPECT_EQ(long_date(t, US), "Thu-Mar 7, 1996");
    EXPECT_EQ(long_date(SER2DATE(35130, EU), EU), "Thu-7 Mar, 1996");

    EXPECT_EQ(SER2DATE(36525, US).SHORTDATE, "1/1/00");
    EXPECT_EQ(SER2DATE(36525, EU).SHORTDATE, "1/1/00");
    const double jan5of2005 = DATE2SER(1, 5, 2005);
    EXPECT_EQ(SER2DATE(jan5of2005, US).SHORTDATE, "1/5/05");
    EXPECT_EQ(SER2DATE(jan5of2005, US).YEAR2TXT, "05");
    EXPECT_EQ(SER2DATE(DATE2SER(12, 25, 2079), EU).SHORTDATE, "25/12/79");
    EXPECT_EQ(long_date(SER2DATE(65744, US), US), "Sun-Dec 31, 2079");
    // A blank slot's date, as the reference list would show it.
    EXPECT_EQ(long_date(SER2DATE(0, US), US), "Sun-Jan 1, 1900");
}

// Zero can mark a refusal because accepted two-digit years start at serial 29220.
struct TextCase {
    const char* text;
    int order;
    double serial;  // 0: a date error
};

// Typed text, read in the configured order.
TEST(ShortDateText, AcceptedAndRefusedTexts) {
    const double dec25 = DATE2SER(12, 25, 1996);
    const TextCase cases[] = {
        // US order
        {"2/29/96", US, 35123},
        {"2/29/00", US, 36584},
        {"1/1/80", US, 29220},
        {"12/31/79", US, 65744},
        {"1/1/00", US, 36525},
        {"3/7/96", US, 35130},
        {"03/07/96", US, 35130},
        {"1/1/96", US, DATE2SER(1, 1, 1996)},
        {"10/12/", US, DATE2SER(10, 12, 2000)},
        {"12/31/99", US, 36524},
        {"2/29/97", US, 0},
        {"4/31/96", US, 0},
        {"13/1/96", US, 0},
        {"0/5/96", US, 0},
        {"5/0/96", US, 0},
        {"123196", US, 0},
        {"1/5/96x", US, 0},
        {"1/2/3/96", US, 0},
        {"1/1/9", US, 0},
        {"", US, 0},
        {"12-25-96", US, 0},
        {"12.25.96", US, 0},
        {"1/5/1997", US, 0},
        {"1/5/096", US, 0},
        {"99999/1/96", US, 0},
        {"1/99999/96", US, 0},
        {"1/1/99999", US, 0},
        {" 1/5/96", US, 0},
        {"/5/96  ", US, 0},
        {"1//96 ", US, 0},
        // European order
        {"25-12-96", EU, dec25},
        {"25.12.96", EU, dec25},
        {"25/12/96", EU, dec25},
        {"25-12/96", EU, dec25},
        {"29/2/96", EU, 35123},
        {"7/3/96", EU, 35130},
        {"12/25/96", EU, 0},
        {"29/2/97", EU, 0},
        {"5/1/96x", EU, 0},
        {"x5/1/96", EU, 0},
        {"5/1x/96", EU, 0},
        {"1/2/3/96", EU, 0},
        {"1-2.3/96", EU, 0},
        {"5 1 96", EU, 0},
        {"5/1/1997", EU, 0},
        {"1/99999/96", EU, 0},
        {"251296", EU, 0},
        {"1/1/9", EU, 0},
    };
    for (const TextCase& k : cases) {
        const std::optional<double> got = parse_date_text(k.text, true, k.order);
        // The message reads *got only when the expectation fails, which is exactly when got holds
        // a value.
        if (k.serial == 0)
            EXPECT_FALSE(got) << '"' << k.text << "\" order " << k.order << " gave " << *got;
        else
            EXPECT_EQ(got, k.serial) << '"' << k.text << "\" order " << k.order;
    }
}

// Text the program builds itself is month/day/year in either order; only typed text is
// reordered.
TEST(ShortDateText, TextNotTypedIsMonthDayYearInEitherOrder) {
    EXPECT_EQ(parse_date_text("12/25/96", false, EU), DATE2SER(12, 25, 1996));
    EXPECT_EQ(parse_date_text("03/07/96", false, EU), 35130);
    EXPECT_FALSE(parse_date_text("25/12/96", false, EU));
    EXPECT_FALSE(parse_date_text("25-12-96", false, EU));
}

// Only the first two fields change places and separators become slashes; whatever follows is
// carried along. No validity check happens here, so a bad text must stay recognisably bad for the
// parser that comes next.
TEST(DayMonthReorder, SeparatorsAndKeptCharacters) {
    EXPECT_EQ(DMY2MDY("25.12.96"), "12/25/96");
    EXPECT_EQ(DMY2MDY("25-12-96"), "12/25/96");
    EXPECT_EQ(DMY2MDY("7/3/96"), "3/7/96");
    // Nothing is dropped, so the month/day/year reading refuses these.
    EXPECT_EQ(DMY2MDY("5/1/96x"), "1/5/96x");
    EXPECT_EQ(DMY2MDY("1/2/3/96"), "2/1/3/96");
}

using testing::PeekingPlatform;

// Gives each test a patterned screen and a copy of it, so a cell left changed by the box can be
// detected. The platform is declared before the Run because the Run is constructed from it.
class DateError : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::fill_with_pattern(io.cells);
        before = io.cells;
    }
    bool screen_as_before() const {
        for (int row = 1; row <= platform::ROWS; ++row)
            for (int col = 1; col <= platform::COLS; ++col)
                if (!(io.cells.at(row, col) == before.at(row, col))) return false;
        return true;
    }
    PeekingPlatform io;
    memora::Run r{io};
    platform::Cells before;
};

// Looks at three moments: the screen as captured during the pause, the bells counted by then, and
// the state once TEXT2SER has returned.
TEST_F(DateError, BoxShowsForThreeSecondsWithTwoBellsAndLeavesScreenAndKeys) {
    io.keys.type("x");  // typed before the box: still waiting afterwards
    EXPECT_EQ(TEXT2SER(r, "2/29/97", true), 0);
    EXPECT_EQ(r.DATEERR, 1);

    const platform::Cells& s = io.during;
    // The text fills columns 34 to 46, so column 47, checked below, is the next cell, where a bell
    // printed as a character would leave a mark.
    EXPECT_EQ(row_text(s, 15, 34, 13), " Date Error! ");
    EXPECT_EQ(testing::attr_at(s, 15, 34), attr_of(14, 0));
    EXPECT_EQ(row_text(s, 15, 14, 20), std::string(20, ' '));  // inside, cleared
    EXPECT_EQ(row_text(s, 11, 13, 10), "\xC9[-ERROR-]");
    EXPECT_EQ(testing::attr_at(s, 11, 15), attr_of(10, 0));
    EXPECT_EQ(s.at(15, 47).ch, ' ');  // the bells wrote no cell
    // Equal counts here and on the next line mean that both bells rang before the pause began,
    // with none after it.
    EXPECT_EQ(io.bells_at_pause, 2);
    EXPECT_EQ(io.bells, 2);
    EXPECT_DOUBLE_EQ(io.paused, 3.0);

    EXPECT_TRUE(screen_as_before());
    ASSERT_EQ(io.keys.items().size(), 1u);
    EXPECT_EQ(io.poll_key(), platform::Key::chr('x'));
}

TEST_F(DateError, SuccessClearsTheFlagAndGivesTheTextsWithoutABox) {
    // A failure first, so that the later zero in DATEERR proves a reset and not just an untouched
    // flag. The texts argument may be left out.
    TEXT2SER(r, "1/1/9", true);
    ASSERT_EQ(r.DATEERR, 1);
    DateTexts t;
    EXPECT_EQ(TEXT2SER(r, "3/7/96", true, &t), 35130);
    EXPECT_EQ(r.DATEERR, 0);
    EXPECT_EQ(t.SHORTDATE, "3/7/96");
    EXPECT_EQ(t.WDAYABBR, "Thu");
    EXPECT_EQ(io.bells, 2);  // only the first conversion's box

    // TEXT2SER takes its reading order from the configuration, so the same Run now reads day
    // first.
    r.cfg.DATEFMT = EU;
    EXPECT_EQ(TEXT2SER(r, "25.12.96", true, &t), DATE2SER(12, 25, 1996));
    EXPECT_EQ(t.SHORTDATE, "25/12/96");
    // Month 25 in this order, so it fails while t still holds the texts of the previous success;
    // those must be emptied.
    EXPECT_EQ(TEXT2SER(r, "12/25/96", true, &t), 0);
    EXPECT_EQ(r.DATEERR, 1);
    EXPECT_TRUE(t.SHORTDATE.empty());  // no valid texts after a failure
}

// Years outside the window move by a century: 2080 becomes 1980 and 1979 becomes 2079. The weekday
// belongs to the folded date, hence Tuesday for 1 January 2080. A 29 February survives the move,
// since 2096 and 1996 are both leap years.
TEST(Today, FromTheClockFoldingYearsOutsideTheWindow) {
    struct Case {
        int year, month, day;
        double today;
        const char* shown;
    };
    const Case cases[] = {
        {1996, 3, 7, 35130, "Thu-Mar 7, 1996"},    {2000, 1, 1, 36525, "Sat-Jan 1, 2000"},
        {2079, 12, 31, 65744, "Sun-Dec 31, 2079"}, {2080, 1, 1, 29220, "Tue-Jan 1, 1980"},
        {1979, 12, 31, 65744, "Sun-Dec 31, 2079"}, {2096, 2, 29, 35123, "Thu-Feb 29, 1996"},
    };
    for (const Case& k : cases) {
        ScriptPlatform io;
        io.clock.set(k.year, k.month, k.day, 9 * 3600);
        memora::Run r{io};
        // Reading the clock's date day first would turn 3/7 into 3 July and make 12/31 a date
        // error.
        r.cfg.DATEFMT = EU;  // today's own text is month/day/year whatever the order
        SETTODAY(r);
        EXPECT_EQ(r.TODAY, k.today) << k.year;
        EXPECT_EQ(long_date(r.todayTexts, US), k.shown) << k.year;
        EXPECT_EQ(r.DATEERR, 0);
        EXPECT_EQ(io.bells, 0);
    }
}

}  // namespace
}  // namespace memora
