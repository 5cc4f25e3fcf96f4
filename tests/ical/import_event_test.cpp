// One event becoming a reminder: the rules that are exactly one of memora's kinds become
// that kind, the others their next occurrence as a one-time reminder, and what memora
// cannot hold is skipped; times come to local time; texts and warnings are cut to what the
// reminder file holds. Today is Sunday 20 December 2026, local time Berlin's.
#include <gtest/gtest.h>

#include "ical/event_in.h"
#include "ical/event_out.h"
#include "model/calendar.h"
#include "model/times.h"
#include "tests/ical/import_support.h"
#include "tests/support/reminders.h"

namespace memora::ical {
namespace {

using test::one_event;
using test::serial;
using test::TODAY;
using testing::remind;

// Each test writes one event as iCalendar text with one_event, runs it through import_one and
// checks the EventImport that comes back: how the event was taken, the reminder itself, the reason
// for anything not taken exactly, and the remarks on what was cut or left out. The fixture
// supplies what must be fixed for the expected values to hold: the local zone and the day taken as
// today.
class ImportEvent : public ::testing::Test {
  protected:
    // googletest calls this before each test, so local time is set before anything is parsed.
    // Expected times depend on it: a start of 083000Z on 5 January must come out as 9:30A, one
    // hour ahead of UTC.
    void SetUp() override { test::berlin_time(); }

    // Runs the whole way from text to reminder, so a case fails if either the parser or the
    // conversion changes. The text must hold exactly one event or to-do. The time format decides
    // how the reminder's time text is written; cases that don't pass one expect the 12-hour form.
    EventImport import_one(const std::string& text, int timefmt = 12) {
        // Kept in the member, so the parsed calendar outlives this call and is replaced by the
        // next import. The tests finish checking one result before they import again.
        cal_ = parse_calendar(text, "cal.ics");
        const auto events = cal_.events();
        // An EXPECT, because googletest's ASSERT macros return without a value and can't be used
        // in a function that returns one. After a wrong count the failure is recorded and the code
        // still goes on to the first event.
        EXPECT_EQ(events.size(), 1u);
        Config cfg;
        cfg.TIMEFMT = timefmt;
        // Today is handed in, not read from the clock, so "in the past" and "next occurrence" mean
        // the same on whatever day the tests run.
        return event_reminder(cal_, events.at(0), cfg, TODAY);
    }

  private:
    // Private, so the test bodies, which googletest derives from this class, reach the calendar
    // only through import_one.
    ParsedCalendar cal_;
};

// One row of the date table: the event's lines and what must become of them. The outcome decides
// which other fields count. For a Skipped row the loop checks only the outcome and the reason, so
// its kind, date and time are mere fillers.
struct DateCase {
    const char* name;
    // Property lines as they stand in the file, without the BEGIN and END around them, which
    // one_event has to supply. Repeat rules and exceptions are further lines after the start.
    std::vector<std::string> body;
    ImportHow how;
    const char* kind;  // the reminder's kind, or for Skipped nothing
    // A date serial, the same number that the reminder stores. For a repeat it is the occurrence
    // the reminder lands on, not the event's own start: weekly from Monday 5 January 2026 gives
    // Monday 21 December 2026, the first such day from today on.
    double date;
    // Written in the 12-hour form, since the loop imports with the default format. The hour after
    // midnight is 0, not 12: half past midnight is "0:30A".
    const char* time;
    const char* reason;  // a part of the reason, for NextOccurrence and Skipped
};

// clang-format off
std::vector<DateCase> date_cases() {
    using H = ImportHow;
    // A plain character pointer, so rows wrap it in std::string before they add the date; two
    // character pointers can't be added. 9:30 in New York in January is 14:30 UTC and so 3:30P
    // here.
    const char* NY = "DTSTART;TZID=America/New_York:";
    return {
        // One time, in each form a start is written.
        {"floating time", {"DTSTART:20270105T093000"}, H::Exact, "OT", serial(1, 5, 2027), "9:30A", ""},
        {"all day", {"DTSTART;VALUE=DATE:20270105"}, H::Exact, "OT", serial(1, 5, 2027), "", ""},
        {"UTC", {"DTSTART:20270105T083000Z"}, H::Exact, "OT", serial(1, 5, 2027), "9:30A", ""},
        {"UTC late in the evening is the next day here", {"DTSTART:20261231T233000Z"}, H::Exact, "OT",
         serial(1, 1, 2027), "0:30A", ""},
        {"a system zone without VTIMEZONE", {std::string(NY) + "20270105T093000"}, H::Exact, "OT",
         serial(1, 5, 2027), "3:30P", ""},
        {"a system zone behind a program's own path",
         {"DTSTART;TZID=/mozilla.org/20050126_1/America/New_York:20270105T093000"}, H::Exact, "OT",
         serial(1, 5, 2027), "3:30P", ""},
        {"a quoted zone", {"DTSTART;TZID=\"America/New_York\":20270105T093000"}, H::Exact, "OT",
         serial(1, 5, 2027), "3:30P", ""},
        {"a system zone in its summer time", {std::string(NY) + "20270708T140000"}, H::Exact, "OT",
         serial(7, 8, 2027), "8:00P", ""},
        {"today", {"DTSTART;VALUE=DATE:20261220"}, H::Exact, "OT", TODAY, "", ""},
        {"in the past", {"DTSTART;VALUE=DATE:20261219"}, H::Skipped, "", 0, "", "in the past"},
        {"before 1980", {"DTSTART;VALUE=DATE:19750101"}, H::Skipped, "", 0, "", "in the past"},
        {"after 2079", {"DTSTART;VALUE=DATE:20850101"}, H::Skipped, "", 0, "", "after 2079"},
        {"midnight is no reminder time", {"DTSTART:20270105T000000"}, H::Exact, "OT", serial(1, 5, 2027), "", ""},
        {"an unknown zone", {"DTSTART;TZID=Mars/Olympus:20270105T093000"}, H::Skipped, "", 0, "",
         "unknown time zone Mars/Olympus"},
        {"no start", {"SUMMARY:x"}, H::Skipped, "", 0, "", "no start date"},
        {"cancelled", {"DTSTART:20270105T093000", "STATUS:CANCELLED"}, H::Skipped, "", 0, "", "cancelled"},
        // Each of memora's kinds.
        {"weekly", {"DTSTART:20261228T093000", "RRULE:FREQ=WEEKLY"}, H::Exact, "WK", serial(12, 28, 2026), "9:30A", ""},
        {"weekly on its own weekday", {"DTSTART:20261228T093000", "RRULE:FREQ=WEEKLY;BYDAY=MO;WKST=SU"}, H::Exact,
         "WK", serial(12, 28, 2026), "9:30A", ""},
        {"weekly begun long ago moves to this week", {"DTSTART;VALUE=DATE:20260105", "RRULE:FREQ=WEEKLY"}, H::Exact,
         "WK", serial(12, 21, 2026), "", ""},
        {"weekly begun before 1980", {"DTSTART;VALUE=DATE:19750106", "RRULE:FREQ=WEEKLY"}, H::Exact, "WK",
         serial(12, 21, 2026), "", ""},
        {"every two weeks", {"DTSTART;VALUE=DATE:20261214", "RRULE:FREQ=WEEKLY;INTERVAL=2"}, H::Exact, "BW",
         serial(12, 28, 2026), "", ""},
        {"annual birthday of 1985", {"DTSTART;VALUE=DATE:19850612", "RRULE:FREQ=YEARLY"}, H::Exact, "YR",
         serial(6, 12, 2027), "", ""},
        {"annual with its own month and day", {"DTSTART;VALUE=DATE:20270612", "RRULE:FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=12"},
         H::Exact, "YR", serial(6, 12, 2027), "", ""},
        {"29 February, every year", {"DTSTART;VALUE=DATE:20240229", "RRULE:FREQ=YEARLY"}, H::Exact, "YR",
         serial(2, 29, 2028), "", ""},
        {"29 February, every four years", {"DTSTART;VALUE=DATE:20280229", "RRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29"},
         H::Exact, "YR", serial(2, 29, 2028), "", ""},
        {"monthly, second Tuesday", {"DTSTART:20270112T180000", "RRULE:FREQ=MONTHLY;BYDAY=2TU"}, H::Exact, "MN",
         serial(1, 12, 2027), "6:00P", ""},
        {"monthly, a fifth Friday moving to the fourth", {"DTSTART;VALUE=DATE:20270129", "RRULE:FREQ=MONTHLY;BYDAY=4FR"},
         H::Exact, "MN", serial(1, 29, 2027), "", ""},
        {"last Friday", {"DTSTART;VALUE=DATE:20270129", "RRULE:FREQ=MONTHLY;BYDAY=-1FR"}, H::Exact, "FR",
         serial(1, 29, 2027), "", ""},
        {"past exceptions change nothing to come",
         {"DTSTART:20261207T093000", "RRULE:FREQ=WEEKLY", "EXDATE:20261214T093000"}, H::Exact, "WK",
         serial(12, 21, 2026), "9:30A", ""},
        // Repeats memora cannot keep: the next occurrence, once.
        {"daily", {"DTSTART:20261201T073000", "RRULE:FREQ=DAILY"}, H::NextOccurrence, "OT", TODAY, "7:30A",
         "DAILY repeats"},
        {"monthly on a day number", {"DTSTART;VALUE=DATE:20261015", "RRULE:FREQ=MONTHLY;BYMONTHDAY=15"},
         H::NextOccurrence, "OT", serial(1, 15, 2027), "", "day number"},
        {"weekly until March", {"DTSTART:20261207T093000", "RRULE:FREQ=WEEKLY;UNTIL=20270301T000000Z"},
         H::NextOccurrence, "OT", serial(12, 21, 2026), "9:30A", "UNTIL"},
        {"weekly, ten times", {"DTSTART:20261207T093000", "RRULE:FREQ=WEEKLY;COUNT=10"}, H::NextOccurrence, "OT",
         serial(12, 21, 2026), "9:30A", "COUNT"},
        {"several weekdays", {"DTSTART:20261221T093000", "RRULE:FREQ=WEEKLY;BYDAY=MO,WE"}, H::NextOccurrence,
         "OT", serial(12, 21, 2026), "9:30A", "several weekdays"},
        {"another weekday than its start", {"DTSTART:20261228T093000", "RRULE:FREQ=WEEKLY;BYDAY=TU"},
         H::NextOccurrence, "OT", serial(12, 28, 2026), "9:30A", "another weekday"},
        {"every three weeks", {"DTSTART;VALUE=DATE:20261221", "RRULE:FREQ=WEEKLY;INTERVAL=3"}, H::NextOccurrence,
         "OT", serial(12, 21, 2026), "", "every 3 weeks"},
        {"monthly in another week than its start", {"DTSTART;VALUE=DATE:20270112", "RRULE:FREQ=MONTHLY;BYDAY=3TU"},
         H::NextOccurrence, "OT", serial(1, 12, 2027), "", "another week"},
        {"a last-weekday rule from another day", {"DTSTART;VALUE=DATE:20270122", "RRULE:FREQ=MONTHLY;BYDAY=-1FR"},
         H::NextOccurrence, "OT", serial(1, 22, 2027), "", "not a last weekday"},
        {"the next date left out", {"DTSTART;VALUE=DATE:20261207", "RRULE:FREQ=WEEKLY", "EXDATE;VALUE=DATE:20261221"},
         H::NextOccurrence, "OT", serial(12, 28, 2026), "", "EXDATE"},
        {"extra dates", {"DTSTART;VALUE=DATE:20270105", "RDATE;VALUE=DATE:20270107"}, H::NextOccurrence, "OT",
         serial(1, 5, 2027), "", "RDATE"},
        {"a repeat the zone moves to the next day here",
         {"DTSTART;TZID=America/Los_Angeles:20270112T200000", "RRULE:FREQ=MONTHLY;BYDAY=2TU"}, H::NextOccurrence,
         "OT", serial(1, 13, 2027), "5:00A", "time zone moves"},
        // A kind's rule in a zone whose clocks change on other dates than Berlin's: New York's
        // 19:00 is 1:00 here most of the year, 0:00 for some weeks.
        {"a New York weekly whose time here changes", {std::string(NY) + "20270104T120000", "RRULE:FREQ=WEEKLY"},
         H::NextOccurrence, "OT", serial(1, 4, 2027), "6:00P", "daylight saving"},
        {"a weekly time inside the spring-forward gap", {"DTSTART;TZID=Europe/Berlin:20261227T023000",
         "RRULE:FREQ=WEEKLY"}, H::NextOccurrence, "OT", serial(12, 27, 2026), "2:30A", "daylight saving"},
        {"a time inside the spring-forward gap is the later offset's",
         {"DTSTART;TZID=Europe/Berlin:20270328T023000"}, H::Exact, "OT", serial(3, 28, 2027), "3:30A", ""},
        {"the hour that comes twice is the first of the two",
         {"DTSTART;TZID=Europe/Berlin:20271031T023000"}, H::Exact, "OT", serial(10, 31, 2027), "2:30A", ""},
        {"the hour that comes twice, from UTC", {"DTSTART:20271031T003000Z"}, H::Exact, "OT",
         serial(10, 31, 2027), "2:30A", ""},
        // Rules others write for memora's kinds.
        {"every 7 days is weekly", {"DTSTART:20270105T093000", "RRULE:FREQ=DAILY;INTERVAL=7"}, H::Exact, "WK",
         serial(1, 5, 2027), "9:30A", ""},
        {"every 14 days is every two weeks", {"DTSTART:20270105T093000", "RRULE:FREQ=DAILY;INTERVAL=14"}, H::Exact,
         "BW", serial(1, 5, 2027), "9:30A", ""},
        {"a week start changes no weekly date", {"DTSTART:20270105T093000", "RRULE:FREQ=WEEKLY;INTERVAL=1;WKST=SU"},
         H::Exact, "WK", serial(1, 5, 2027), "9:30A", ""},
        {"every month listed is monthly",
         {"DTSTART:20270112T180000", "RRULE:FREQ=MONTHLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYDAY=2TU"}, H::Exact,
         "MN", serial(1, 12, 2027), "6:00P", ""},
        {"a yearly rule over every month is monthly",
         {"DTSTART:20270112T180000", "RRULE:FREQ=YEARLY;BYMONTH=12,11,10,9,8,7,6,5,4,3,2,1;BYDAY=2TU"}, H::Exact,
         "MN", serial(1, 12, 2027), "6:00P", ""},
        {"every 21 days stays one-time", {"DTSTART:20270105T093000", "RRULE:FREQ=DAILY;INTERVAL=21"},
         H::NextOccurrence, "OT", serial(1, 5, 2027), "9:30A", "every 3 weeks"},
        // Intervals past libical's 16 bits, counted here (python-dateutil's dates).
        {"every million days from 1980 is after 2079",
         {"DTSTART;VALUE=DATE:19800101", "RRULE:FREQ=DAILY;INTERVAL=1000000"}, H::Skipped, "", 0, "",
         "the next occurrence is after 2079"},
        {"every 40000 days from 1950", {"DTSTART;VALUE=DATE:19500101", "RRULE:FREQ=DAILY;INTERVAL=40000"},
         H::NextOccurrence, "OT", serial(7, 8, 2059), "", "every 40000 days"},
        {"an EXRULE, which libical does not apply", {"DTSTART:20270105T093000", "RRULE:FREQ=WEEKLY",
         "EXRULE:FREQ=MONTHLY;BYDAY=1TU"}, H::Skipped, "", 0, "", "EXRULE"},
        {"every 40000 days with a BY part is not looked through",
         {"DTSTART;VALUE=DATE:19500101", "RRULE:FREQ=DAILY;INTERVAL=40000;BYMONTH=1"}, H::Skipped, "", 0, "",
         "too rare"},
        {"hourly", {"DTSTART:19800101T003000", "RRULE:FREQ=HOURLY"}, H::Skipped, "", 0, "",
         "more often than daily"},
        {"every second of days that do not exist", {"DTSTART:20260101T000000", "RRULE:FREQ=SECONDLY;BYMONTH=4;BYMONTHDAY=31"},
         H::Skipped, "", 0, "", "more often than daily"},
        {"all past", {"DTSTART;VALUE=DATE:20261201", "RRULE:FREQ=DAILY;COUNT=3"}, H::Skipped, "", 0, "",
         "no occurrence from today on"},
        {"a rule no date satisfies", {"DTSTART;VALUE=DATE:20261201", "RRULE:FREQ=MONTHLY;BYMONTHDAY=31;BYMONTH=4"},
         H::Skipped, "", 0, "", "no occurrence"},
        {"a daily rule no date satisfies", {"DTSTART;VALUE=DATE:20261201", "RRULE:FREQ=DAILY;BYMONTHDAY=-30;BYMONTH=2"},
         H::Skipped, "", 0, "", "no occurrence"},
        {"a rule on leap days only", {"DTSTART;VALUE=DATE:20261201", "RRULE:FREQ=DAILY;BYMONTHDAY=29;BYMONTH=2"},
         H::NextOccurrence, "OT", serial(2, 29, 2028), "", "DAILY"},
    };
    // clang-format on
}

// Walks the table row by row. Two rows worth following by hand: 20:00 on 12 January in Los Angeles
// is 04:00 UTC on the 13th, so 5:00A on the 13th here, and a second-Tuesday rule no longer falls
// on a Tuesday. 40000 days after 1 January 1950 is 8 July 2059, still before the end of 2079,
// while a million days after 1980 is far beyond it.
TEST_F(ImportEvent, EachFormOfDateAndRepeatLandsAsDocumented) {
    for (const DateCase& c : date_cases()) {
        // All rows share the same few checks, so the line of a failure doesn't tell which row it
        // was; the trace adds the row's name to each message.
        SCOPED_TRACE(c.name);
        const EventImport in = import_one(one_event(c.body));
        // EXPECT is used all through the loop so that one wrong row doesn't hide the results of
        // those after it. The reason is printed because it tells why the import chose another
        // outcome.
        EXPECT_EQ(in.how, c.how) << in.reason;
        // A skipped event gives no reminder to look at, so the fields of rem are compared only for
        // the two outcomes that yield one.
        if (c.how != ImportHow::Skipped) {
            EXPECT_EQ(in.rem.kind, c.kind);
            // The message turns the serial back into a date, since a bare day number would be hard
            // to compare with the row.
            EXPECT_EQ(in.rem.date, c.date) << SER2DATE(in.rem.date, DATEFMT_US).SHORTDATE;
            EXPECT_EQ(in.rem.timeText, c.time);
            EXPECT_EQ(in.rem.status, "ON");
        }
        // Stands outside the condition above, because skipped rows need their reason checked too.
        // Only a part has to occur in it, so the wording around that part may change without
        // touching the table.
        EXPECT_NE(in.reason.find(c.reason), std::string::npos) << in.reason;
    }
}

// Half past twelve is the case where the two halves of the day are easily mixed up: at noon the
// text keeps its 12 and takes a P, after midnight it starts with 0 and takes an A. The 24-hour
// form has no letter at all.
TEST_F(ImportEvent, ATimeIsStoredAsMemoraStoresItInEitherFormat) {
    const EventImport twelve = import_one(one_event({"DTSTART:20270105T123000"}), 12);
    EXPECT_EQ(twelve.rem.timeText, "12:30P");
    // 12:30 is 12 * 60 + 30 = 750 minutes of the 1440 in a day. The comparison is exact, and 750 /
    // 1440 has no exact binary form, so the expected value is divided in float; the same quotient
    // in double would be a slightly different number.
    EXPECT_EQ(twelve.rem.timeFraction, 750.0f / 1440.0f);
    const EventImport early = import_one(one_event({"DTSTART:20270105T003000"}), 12);
    EXPECT_EQ(early.rem.timeText, "0:30A");
    const EventImport day = import_one(one_event({"DTSTART:20270105T133000"}), 24);
    EXPECT_EQ(day.rem.timeText, "13:30");
    // A fraction of 0 is also what a reminder without a time has, so midnight can't be told apart
    // from "no time". The event is still taken, on its day, and a remark has to tell the user that
    // the time was dropped.
    const EventImport midnight = import_one(one_event({"DTSTART:20270105T000000", "SUMMARY:x"}));
    EXPECT_EQ(midnight.rem.timeFraction, 0.0f);
    // An ASSERT, because the next line reads the first remark and must not run on an empty list.
    // The count also shows that midnight is the only thing remarked on; the summary is there so
    // that no missing title adds a second one.
    ASSERT_EQ(midnight.remarks.size(), 1u);
    EXPECT_NE(midnight.remarks[0].find("midnight"), std::string::npos);
}

// The due date wins over the start: with 22 December as DTSTART and 10 January as DUE the reminder
// lands on 10 January. Without a due date the start is used, with neither the to-do is skipped,
// and a completed one is turned away although its due date is still to come.
TEST_F(ImportEvent, ToDosTakeTheirDueDate) {
    const EventImport due = import_one(one_event(
        {"DTSTART;VALUE=DATE:20261222", "DUE;VALUE=DATE:20270110", "SUMMARY:Taxes"}, "VTODO"));
    EXPECT_EQ(due.how, ImportHow::Exact);
    EXPECT_EQ(due.rem.date, serial(1, 10, 2027));
    const EventImport start =
        import_one(one_event({"DTSTART:20261222T100000", "SUMMARY:Call"}, "VTODO"));
    EXPECT_EQ(start.rem.date, serial(12, 22, 2026));
    const EventImport none = import_one(one_event({"SUMMARY:Someday"}, "VTODO"));
    EXPECT_EQ(none.how, ImportHow::Skipped);
    const EventImport done =
        import_one(one_event({"DUE;VALUE=DATE:20270110", "STATUS:COMPLETED"}, "VTODO"));
    EXPECT_EQ(done.reason, "completed");
}

// One row of the single-alarm table: the inside of one VALARM, the event's start, and the warning
// in minutes that must come out.
struct AlarmCase {
    const char* name;
    // Only the lines between BEGIN:VALARM and END:VALARM; the loop writes those two itself.
    std::vector<std::string> alarm;
    // The whole DTSTART line, not just its value, so that a row can choose an all-day start, to
    // which no warning can be attached.
    const char* start;
    int warning;
    const char* remark;  // "" when none
};

// The warning is whole minutes from 0 to 999. 90 seconds is a minute and a half and goes up to 2,
// so the alarm is not later than asked; a day is 1440 minutes and a week 7 * 1440 = 10080, and
// both end at 999 with a remark. An alarm by mail is passed over without a remark, whereas a
// display alarm that can't be held gets one.
TEST_F(ImportEvent, TheFirstDisplayOrAudioAlarmBecomesTheWarning) {
    // clang-format off
    const std::vector<AlarmCase> cases = {
        {"minutes", {"ACTION:DISPLAY", "TRIGGER:-PT15M"}, "DTSTART:20270105T093000", 15, ""},
        {"Google's form", {"ACTION:DISPLAY", "TRIGGER:-P0DT0H10M0S"}, "DTSTART:20270105T093000", 10, ""},
        {"hours", {"ACTION:AUDIO", "TRIGGER:-PT2H"}, "DTSTART:20270105T093000", 120, ""},
        {"seconds round up to a minute", {"ACTION:DISPLAY", "TRIGGER:-PT90S"}, "DTSTART:20270105T093000", 2, ""},
        {"a day is cut to 999", {"ACTION:DISPLAY", "TRIGGER:-P1D"}, "DTSTART:20270105T093000", 999,
         "warning cut from 1440 to 999 minutes"},
        {"a week is cut to 999", {"ACTION:DISPLAY", "TRIGGER:-P1W"}, "DTSTART:20270105T093000", 999, "cut from 10080"},
        {"at the start", {"ACTION:DISPLAY", "TRIGGER:PT0S"}, "DTSTART:20270105T093000", 0, "ahead of the time"},
        // An event without an end ends at its start (RFC 5545 3.6.1).
        {"before the end of an event that has none", {"ACTION:DISPLAY", "TRIGGER;RELATED=END:-PT5M"},
         "DTSTART:20270105T093000", 5, ""},
        {"at a fixed time", {"ACTION:DISPLAY", "TRIGGER;VALUE=DATE-TIME:20270105T080000Z"}, "DTSTART:20270105T093000",
         0, "fixed time"},
        {"mail only", {"ACTION:EMAIL", "TRIGGER:-PT15M"}, "DTSTART:20270105T093000", 0, ""},
        {"all day: memora warns only with a time", {"ACTION:DISPLAY", "TRIGGER:-PT15M"}, "DTSTART;VALUE=DATE:20270105",
         0, "only ahead of a time"},
    };
    // clang-format on
    for (const AlarmCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The summary is needed although no check reads it: an event without one gets a remark
        // about its missing title, which would upset the count of remarks below.
        std::vector<std::string> body = {c.start, "SUMMARY:x", "BEGIN:VALARM"};
        body.insert(body.end(), c.alarm.begin(), c.alarm.end());
        // Has to follow the row's own lines, since the alarm's properties belong to the component
        // only while it is open.
        body.push_back("END:VALARM");
        const EventImport in = import_one(one_event(body));
        EXPECT_EQ(in.rem.warnMinutes, c.warning);
        // Tests the first character of the text. A row with a remark wants exactly that one, and a
        // row without wants none, so an extra remark fails the test as surely as a missing one.
        if (*c.remark) {
            ASSERT_EQ(in.remarks.size(), 1u);
            EXPECT_NE(in.remarks[0].find(c.remark), std::string::npos) << in.remarks[0];
        } else {
            EXPECT_TRUE(in.remarks.empty());
        }
    }
    // No alarm, no warning.
    EXPECT_EQ(import_one(one_event({"DTSTART:20270105T093000"})).rem.warnMinutes, 0);
}

// One row of the text table. Besides the three notes it lists a part of each remark, and both the
// number of remarks and their order must agree.
struct TextCase {
    const char* name;
    std::vector<std::string> texts;
    // The expected notes are bytes of code page 437, not UTF-8, so an accented letter counts as
    // one: the two UTF-8 bytes of the e with acute become the single byte 82 hex.
    std::string note1, note2, note3;
    std::vector<std::string> remarks;  // parts of each remark, in order
};

// Note 1 holds 40 characters and then, if note 2 has text, the two of the marker; notes 2 and 3
// hold 44 each. In the wrapping row the first 43 characters end at "in", and a blank and "the"
// would make 47, so the line breaks there. A run of 100 letters has no blank to break at: 44 go to
// each note and 12 are lost, which gives a second remark.
TEST_F(ImportEvent, TextsBecomeCodePage437CutToTheirFields) {
    // Exactly as long as note 1 may be before the marker, so the ten letters added in the cutting
    // row are precisely what must disappear.
    const std::string forty(40, 'a');
    // clang-format off
    const std::vector<TextCase> cases = {
        {"summary only", {"SUMMARY:Dentist"}, "Dentist", "", "", {}},
        {"a description gives the marker", {"SUMMARY:Dentist", "DESCRIPTION:Dr. Weiss\\nRoom 4"}, "Dentist *",
         "Dr. Weiss", "Room 4", {}},
        {"escaped commas and semicolons", {"SUMMARY:Lunch\\, Anna\\; Bob"}, "Lunch, Anna; Bob", "", "", {}},
        {"a summary of 50 is cut to 40, then marked",
         {"SUMMARY:" + forty + "bbbbbbbbbb", "DESCRIPTION:more"}, forty + " *", "more", "", {"note 1 cut to 40"}},
        {"a marker already there is not doubled", {"SUMMARY:Dentist *", "DESCRIPTION:more"}, "Dentist *", "more", "", {}},
        {"a marker without detail lines goes", {"SUMMARY:Dentist *"}, "Dentist", "", "", {}},
        {"accents map to code page 437", {"SUMMARY:Caf\xC3\xA9 M\xC3\xBCller"}, "Caf\x82 M\x81ller", "", "", {}},
        {"characters code page 437 lacks", {"SUMMARY:\xE6\x97\xA5\xE6\x9C\xAC trip"}, "?? trip", "", "",
         {"became '?'"}},
        {"typographic quotes and dashes become plain ones",
         {"SUMMARY:Anna\u2019s \u201Cparty\u201D \u2013 bring\u2026"}, "Anna's \"party\" - bring...", "", "", {}},
        {"a TAB is a blank", {"SUMMARY:a\tb"}, "a b", "", "", {}},
        {"glyphs of the low bytes are those bytes, but for the line ends",
         {"SUMMARY:\xE2\x98\xBA \xE2\x86\x90 \xE2\x97\x99 \xE2\x99\xAA"}, "\x01 \x1b ? ?", "", "", {"became '?'"}},
        {"no summary", {"DESCRIPTION:only this"}, "(no title) *", "only this", "", {"no title"}},
        {"an empty summary", {"SUMMARY:", "DESCRIPTION:"}, "(no title)", "", "", {"no title"}},
        {"a line break in the summary", {"SUMMARY:two\\nlines"}, "two lines", "", "", {"line break"}},
        {"three description lines", {"SUMMARY:x", "DESCRIPTION:one\\ntwo\\nthree"}, "x *", "one", "two",
         {"after the second left out"}},
        {"a long second line is cut", {"SUMMARY:x", "DESCRIPTION:one\\n" + std::string(50, 'z')}, "x *", "one",
         std::string(44, 'z'), {"note 3 cut to 44"}},
        {"an empty first line keeps the second in note 3", {"SUMMARY:x", "DESCRIPTION:\\nsecond"}, "x", "", "second", {}},
        {"one long line wraps at a blank",
         {"SUMMARY:x", "DESCRIPTION:Weekly sync of the platform team. Agenda in the shared document."}, "x *",
         "Weekly sync of the platform team. Agenda in", "the shared document.", {"wrapped"}},
        {"one very long line wraps and is cut",
         {"SUMMARY:x", "DESCRIPTION:" + std::string(100, 'w')}, "x *", std::string(44, 'w'), std::string(44, 'w'),
         {"wrapped", "cut to what notes 2 and 3 hold"}},
    };
    // clang-format on
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the start is common to all rows; without it the event would be skipped before its
        // texts mattered. The summary is left to the rows, since some test what happens when it is
        // missing.
        std::vector<std::string> body = {"DTSTART:20270105T093000"};
        body.insert(body.end(), c.texts.begin(), c.texts.end());
        const EventImport in = import_one(one_event(body));
        EXPECT_EQ(in.rem.note1, c.note1);
        EXPECT_EQ(in.rem.note2, c.note2);
        EXPECT_EQ(in.rem.note3, c.note3);
        // Must hold before the loop below, which indexes both lists by the same number and would
        // otherwise read past the end of the shorter one.
        ASSERT_EQ(in.remarks.size(), c.remarks.size());
        for (std::size_t i = 0; i < c.remarks.size(); ++i)
            EXPECT_NE(in.remarks[i].find(c.remarks[i]), std::string::npos) << in.remarks[i];
    }
}

// Alarms as phones and desktop programs write them: the first one memora can hold counts,
// wherever it stands; one before the end or before a to-do's DUE is a time before the
// reminder's own.
TEST_F(ImportEvent, TheFirstAlarmMemoraCanHoldIsTheWarning) {
    // A complete VALARM, with its BEGIN and END, so that it can be put before or after another
    // one. Its action is one that counts, so what rules it out is the fixed date and time in its
    // trigger.
    const std::vector<std::string> ABSOLUTE = {
        "BEGIN:VALARM", "ACTION:AUDIO", "TRIGGER;VALUE=DATE-TIME:19760401T005545Z", "END:VALARM"};
    // Builds a complete display alarm around one trigger line. The vector type is spelled out
    // because a lambda can't deduce its return type from a bare braced list.
    const auto alarm = [](const std::string& trigger) {
        return std::vector<std::string>{"BEGIN:VALARM", "ACTION:DISPLAY", trigger, "END:VALARM"};
    };
    // The first list is taken by value and added to, so the caller's list stays as it was and the
    // same event can open several rows.
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Lasts from 9:30 to 10:30, so an alarm tied to its end has an hour to make up before it lies
    // ahead of the start: 90 minutes before the end is 9:00, a warning of 30, while 30 minutes
    // before the end is 10:00, after the start, and gives none.
    const std::vector<std::string> hour = {"DTSTART:20270105T093000", "DTEND:20270105T103000",
                                           "SUMMARY:x"};
    // Unlike the single-alarm table, a row here holds the whole body, names its component and may
    // expect several remarks, because the order of alarms and the kind of component are what is
    // being tested.
    struct Case {
        const char* name;
        std::vector<std::string> body;
        const char* component;
        // Counted back from the reminder's own time, which for a to-do is its DUE and not its
        // start. An alarm 15 minutes before a start of 8:00 rings at 7:45, and with a DUE of 9:00
        // that is a warning of 75.
        int warning;
        std::vector<const char*> remarks;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"Apple: the absolute one first", join(join(hour, ABSOLUTE), alarm("TRIGGER:-PT15M")), "VEVENT", 15,
         {"fixed time"}},
        {"the relative one first", join(join(hour, alarm("TRIGGER:-PT15M")), ABSOLUTE), "VEVENT", 15,
         {"1 more alarm left out"}},
        {"before the end of an hour", join(hour, alarm("TRIGGER;RELATED=END:-PT90M")), "VEVENT", 30, {}},
        {"before the end, after the start", join(hour, alarm("TRIGGER;RELATED=END:-PT30M")), "VEVENT", 0,
         {"ahead of the time"}},
        {"before the end given by DURATION",
         {"DTSTART:20270105T093000", "DURATION:PT2H", "SUMMARY:x", "BEGIN:VALARM", "ACTION:DISPLAY",
          "TRIGGER;RELATED=END:-PT3H", "END:VALARM"}, "VEVENT", 60, {}},
        {"a to-do: RELATED=END is its DUE",
         {"DTSTART:20270105T080000", "DUE:20270105T170000", "SUMMARY:x", "BEGIN:VALARM", "ACTION:DISPLAY",
          "TRIGGER;RELATED=END:-PT30M", "END:VALARM"}, "VTODO", 30, {}},
        {"a to-do: RELATED=START is its DTSTART",
         {"DTSTART:20270105T080000", "DUE:20270105T090000", "SUMMARY:x", "BEGIN:VALARM", "ACTION:DISPLAY",
          "TRIGGER:-PT15M", "END:VALARM"}, "VTODO", 75, {}},
        {"a to-do without DTSTART: its DUE",
         {"DUE:20270105T090000", "SUMMARY:x", "BEGIN:VALARM", "ACTION:DISPLAY", "TRIGGER:-PT15M",
          "END:VALARM"}, "VTODO", 15, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventImport in = import_one(one_event(c.body, c.component));
        EXPECT_EQ(in.rem.warnMinutes, c.warning);
        // Stops the test here if the counts differ, as the loop indexes the import's remarks by
        // the row's numbers.
        ASSERT_EQ(in.remarks.size(), c.remarks.size());
        for (std::size_t i = 0; i < c.remarks.size(); ++i)
            EXPECT_NE(in.remarks[i].find(c.remarks[i]), std::string::npos) << in.remarks[i];
    }
}

// An event of several days is held on its first day; what it lasts goes into a free note.
TEST_F(ImportEvent, AMultiDayEventSaysHowLongItLasts) {
    // One row holds an event with its length, given by DTEND or by DURATION, and the two notes
    // that must come out. The rows differ in where the text about the length finds room and how it
    // is worded.
    struct Case {
        const char* name;
        std::vector<std::string> body;
        const char* note2;
        const char* note3;
        const char* remark;  // "" when none
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"all day, five days", {"DTSTART;VALUE=DATE:20270106", "DTEND;VALUE=DATE:20270111", "SUMMARY:Ski trip"},
         "until Jan 10", "", "lasts 5 days"},
        {"all day, one day", {"DTSTART;VALUE=DATE:20270106", "DTEND;VALUE=DATE:20270107", "SUMMARY:x"}, "", "", ""},
        {"timed, to midnight", {"DTSTART:20270106T200000", "DTEND:20270107T000000", "SUMMARY:x"}, "", "", ""},
        {"timed, past midnight", {"DTSTART:20270106T200000", "DTEND:20270107T020000", "SUMMARY:x"},
         "until Jan 7", "", "lasts 2 days"},
        {"into the next year", {"DTSTART;VALUE=DATE:20271230", "DURATION:P5D", "SUMMARY:x"},
         "until Jan 3, 2028", "", "lasts 5 days"},
        {"note 2 taken: note 3", {"DTSTART;VALUE=DATE:20270106", "DTEND;VALUE=DATE:20270109", "SUMMARY:x",
         "DESCRIPTION:Hotel"}, "Hotel", "until Jan 8", "note 3 reads"},
        {"a yearly one: how many days", {"DTSTART;VALUE=DATE:20270106", "DTEND;VALUE=DATE:20270109",
         "RRULE:FREQ=YEARLY", "SUMMARY:x"}, "for 3 days", "", "lasts 3 days"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end is the first moment no longer part of the event. All day from 6 to 11 January
        // therefore lasts 5 days and ends on the 10th, and an evening that ends at 0:00 stays a
        // one-day event, while one that ends at 2:00 covers two. A yearly event gets a number of
        // days instead, since a fixed end date would be wrong in the following years.
        const EventImport in = import_one(one_event(c.body));
        EXPECT_EQ(in.rem.note2, c.note2);
        EXPECT_EQ(in.rem.note3, c.note3);
        // The marker belongs to note 1 exactly when note 2 has text, wherever that text came from.
        // The length written into a free note 2 must therefore add it just as a description does.
        EXPECT_EQ(in.rem.note1.ends_with(" *"), *c.note2 != '\0');
        if (*c.remark) {
            ASSERT_EQ(in.remarks.size(), 1u);
            EXPECT_NE(in.remarks[0].find(c.remark), std::string::npos) << in.remarks[0];
        } else {
            EXPECT_TRUE(in.remarks.empty());
        }
    }
}

// Export then import gives the same reminders, for every kind and each form of first date.
TEST_F(ImportEvent, ExportThenImportGivesTheSameReminders) {
    // clang-format off
    const std::vector<Reminder> table = {
        remind(serial(1, 5, 2027)).at_shown(570).warn(15).note("Dentist *", "Dr. Weiss", "Room 4"),
        remind(TODAY).note("Today, all day"),
        remind(serial(6, 12, 2027)).kind("YR").note("Birthday Anna"),
        remind(serial(2, 29, 2028)).kind("YR").at_shown(480).warn(30).note("Leap day"),
        remind(serial(1, 5, 2027)).kind("MN").at_shown(600).note("First Tuesday"),
        remind(serial(1, 12, 2027)).kind("MN").note("Second Tuesday"),
        remind(serial(1, 21, 2027)).kind("MN").at_shown(1080).warn(999).note("Third Thursday"),
        remind(serial(1, 28, 2027)).kind("MN").note("Fourth Thursday"),
        remind(serial(1, 29, 2027)).kind("MN").note("A fifth Friday"),
        remind(serial(12, 31, 2026)).kind("MN").at_shown(840).warn(5).note("A fifth Thursday"),
        remind(serial(12, 22, 2026)).kind("BW").at_shown(720).warn(1).note("Payday"),
        remind(serial(12, 21, 2026)).kind("WK").at_shown(1439).note("Late"),
        remind(serial(12, 27, 2026)).kind("SU").note("Last Sunday"),
        remind(serial(12, 28, 2026)).kind("MO").note("Last Monday"),
        remind(serial(12, 29, 2026)).kind("TU").note("Last Tuesday"),
        remind(serial(12, 30, 2026)).kind("WE").note("Last Wednesday"),
        remind(serial(12, 31, 2026)).kind("TH").note("Last Thursday"),
        remind(serial(12, 25, 2026)).kind("FR").note("Last Friday"),
        remind(serial(12, 26, 2026)).kind("SA").at_shown(1).note("Last Saturday"),
        remind(serial(12, 22, 2026)).kind("FR").note("Last Friday, dated by hand"),
        remind(serial(3, 1, 2027)).at_shown(600).note("Caf\x82 \x9b\xe1 \x01\x1b\x7f" + MOREMARK, "\xb0\xb1\xb2", std::string(44, 'x')),
        remind(serial(3, 2, 2027)).note(std::string(40, 'y') + MOREMARK, std::string(44, 'z')),
    };
    // clang-format on
    for (int timefmt : {12, 24}) {
        // Copied from the table on purpose: the next line changes the time text, and the same rows
        // are used again for the other time format.
        for (Reminder rem : table) {
            // The time text depends on the format, so it is made anew from the fraction before the
            // export. Otherwise the whole-reminder comparison at the end would fail on the text
            // alone in one of the two rounds.
            rem.timeText = time_text(rem.timeFraction, timefmt);
            SCOPED_TRACE(rem.note1 + " " + rem.kind + " " +
                         SER2DATE(rem.date, DATEFMT_US).SHORTDATE);
            const ComponentPtr event = reminder_event(rem, reminder_uid(rem), TODAY, 0);
            // Must stop here when no event was made, because the pointer is handed to libical just
            // below.
            ASSERT_TRUE(event);
            std::vector<ComponentPtr> one;
            // The event is const and can't be moved into the list, so libical makes a copy of it.
            // That copy is a component of its own which somebody has to free, and the ComponentPtr
            // around it becomes its owner.
            one.push_back(ComponentPtr{icalcomponent_new_clone(event.get())});
            // Goes through the written text and not straight from component to component, so
            // escaping, line folding and the change between code page 437 and UTF-8 are tested in
            // both directions. The import must use the same format as the time text above.
            const EventImport in = import_one(calendar_text(one), timefmt);
            EXPECT_EQ(in.how, ImportHow::Exact) << in.reason;
            // Compares the whole reminder at once, so the kind, the warning and every byte of the
            // notes have to survive, not just the date. This is why the table includes
            // line-drawing characters, low bytes and notes of full length.
            EXPECT_EQ(in.rem, rem);
            // The message after the check is evaluated only when the check fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(in.remarks.empty()) << in.remarks.front();
        }
    }
}

}  // namespace
}  // namespace memora::ical
