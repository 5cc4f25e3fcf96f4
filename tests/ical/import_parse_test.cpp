// A calendar file that is not well formed is refused as a whole, with the line of the
// fault in the message; one that is well formed in the ways calendar programs write it
// (folded lines, blank lines at the end, several calendars in one file) is read.
#include <gtest/gtest.h>

#include "cli/options.h"
#include "ical/event_in.h"
#include "tests/ical/import_support.h"

namespace memora::ical {
namespace {

using test::ics;

// One row of the table: a malformed text and what its refusal must say. The name serves only to
// mark the row in the test output.
struct BadFile {
    const char* name;
    // A string with its own length, since one row holds a NUL byte in mid-line, where a plain C
    // string would end.
    std::string text;
    // Counted from 1 over the lines as they stand in the file. For a folded property it is the
    // line the property begins on, so the row of 20000 folds still expects 5.
    int line;
    // A fragment found anywhere in the message, so a row pins the reason for the refusal and not
    // the whole wording.
    const char* says;
};

std::string nested(int depth) {
    std::vector<std::string> lines = {"BEGIN:VCALENDAR", "VERSION:2.0"};
    for (int i = 1; i < depth; ++i) lines.push_back("BEGIN:X-BOX");
    for (int i = 1; i < depth; ++i) lines.push_back("END:X-BOX");
    lines.push_back("END:VCALENDAR");
    return ics(lines);
}

// clang-format off
std::vector<BadFile> bad_files() {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\n";  // lines 1-4
    // Closes what head opened. Rows about a missing END leave out part or all of it.
    const std::string tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";
    return {
        {"continuation without its blank", head + "DESCRIPTION:first part\r\nsecond part\r\n" + tail, 6,
         "folded line must begin with a blank"},
        {"folded line first", " BEGIN:VCALENDAR\r\n" + tail, 1, "no line before it"},
        {"no END of the event", head + "DTSTART:20270105T093000\r\nEND:VCALENDAR\r\n", 6,
         "END:VCALENDAR, but BEGIN:VEVENT of line 3 is still open"},
        {"no END at all", head + "DTSTART:20270105T093000\r\n", 5, "no END:VEVENT"},
        {"END of another component", "BEGIN:VCALENDAR\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", 2,
         "END:VEVENT, but BEGIN:VCALENDAR of line 1 is still open"},
        {"END without BEGIN", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\nEND:VEVENT\r\n", 3, "without a BEGIN"},
        {"a day that does not exist", head + "DTSTART:20270231T093000\r\n" + tail, 5,
         "does not exist in DTSTART"},
        {"an hour that does not exist", head + "SUMMARY:x\r\nDTSTART:20270105T253000\r\n" + tail, 6,
         "does not exist in DTSTART"},
        {"a date libical cannot read", head + "DTSTART;VALUE=DATE:2027x\r\n" + tail, 5, "cannot read \"DTSTART"},
        {"a bad UNTIL", head + "DTSTART:20270105T093000\r\nRRULE:FREQ=WEEKLY;UNTIL=20271340\r\n" + tail, 6, "RRULE"},
        {"a rule libical cannot read", head + "RRULE:FREQ=SOMETIMES\r\n" + tail, 5, "cannot read \"RRULE"},
        {"a property line of 1 MB", head + "DESCRIPTION:" + std::string(1 << 20, 'x') + "\r\n" + tail, 5,
         "longer than 65536 bytes"},
        {"1 MB through folding",
         head + "DESCRIPTION:x\r\n" + [] {
             // Each physical line is only 75 bytes before its CR LF, and 20000 of them unfold to
             // about 1.48 million bytes. The limit is therefore met only if it is applied to the
             // joined property, not to single lines.
             std::string s;
             for (int i = 0; i < 20000; ++i) s += " " + std::string(74, 'y') + "\r\n";
             return s;
         }() + tail,
         5, "longer than"},
        {"a NUL byte", head + "SUMMARY:a" + std::string(1, '\0') + "b\r\n" + tail, 5, "binary byte (0x00)"},
        {"an escape byte", head + "SUMMARY:a\x1b[2Jb\r\n" + tail, 5, "binary byte (0x1B)"},
        {"a CR inside a line", head + "SUMMARY:a\rb\r\n" + tail, 5, "CR that does not end the line"},
        {"components nested 9 deep", nested(9), 10, "nested more than 8 deep"},
        {"components nested 10000 deep", nested(10000), 10, "nested more than 8 deep"},
        {"not a calendar", "Hello,\r\nthis is a letter.\r\n", 1, "not a property line"},
        {"a vCard", "BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n", 1, "does not begin with BEGIN:VCALENDAR"},
        {"an empty file", "", 1, "empty"},
        {"blank lines only", "\r\n\r\n", 1, "empty"},
        {"a property after the calendar", ics({"BEGIN:VCALENDAR", "VERSION:2.0", "END:VCALENDAR", "SUMMARY:x"}), 4,
         "outside BEGIN:VCALENDAR"},
        {"a calendar inside a calendar", ics({"BEGIN:VCALENDAR", "BEGIN:VCALENDAR", "END:VCALENDAR", "END:VCALENDAR"}),
         2, "inside another component"},
        {"a time zone that changes every hour",
         ics({"BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VTIMEZONE", "TZID:Odd", "BEGIN:STANDARD",
              "DTSTART:19700101T000000", "RRULE:FREQ=HOURLY", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200",
              "END:STANDARD", "END:VTIMEZONE", "END:VCALENDAR"}),
         7, "not a plain yearly one"},
        {"a bad component name", head + "BEGIN:V EVENT\r\nEND:V EVENT\r\n" + tail, 5, "bad component name"},
        // An empty value with no plain meaning, and rule numbers out of their range.
        {"an empty start", head + "DTSTART:\r\n" + tail, 5, "DTSTART"},
        {"an INTERVAL of 0", head + "RRULE:FREQ=DAILY;INTERVAL=0\r\n" + tail, 5, "INTERVAL=0 is not a whole number"},
        {"a negative COUNT", head + "RRULE:FREQ=DAILY;COUNT=-3\r\n" + tail, 5, "COUNT=-3"},
        {"a month day of 40", head + "RRULE:FREQ=MONTHLY;BYMONTHDAY=1,40\r\n" + tail, 5, "BYMONTHDAY=1,40 is out of range"},
        {"a negative month", head + "RRULE:FREQ=YEARLY;BYMONTH=-1\r\n" + tail, 5, "BYMONTH=-1 is out of range"},
        {"a week day of the 60th week", head + "RRULE:FREQ=YEARLY;BYDAY=60MO\r\n" + tail, 5, "\"60MO\" is out of range"},
        {"an hour of 24", head + "RRULE:FREQ=DAILY;BYHOUR=24\r\n" + tail, 5, "BYHOUR=24"},
        {"a duration that may be months", head + "DTSTART:20270105T093000\r\nDURATION:P15M\r\n" + tail, 6, "DURATION"},
    };
    // clang-format on
}

// Each row must end in a Failure. The EXPECT checks don't stop the loop, so one run shows every
// row that is wrong, but an exception of another type is not caught here and ends the test at that
// row.
TEST(ParseCalendar, RefusesEachMalformedFileNamingTheLine) {
    for (const BadFile& bad : bad_files()) {
        SCOPED_TRACE(bad.name);
        try {
            // The second argument is the name the message has to open with.
            parse_calendar(bad.text, "cal.ics");
            // Reached only when the parser returns, which means the bad text was taken as good.
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message.rfind("cal.ics: line " + std::to_string(bad.line) + ": ", 0), 0u)
                << f.message;
            EXPECT_NE(f.message.find(bad.says), std::string::npos) << f.message;
        }
    }
}

// What Google, Apple, Windows programs and calcurse write, and RFC 5545 allows or plainly
// means: empty text values, a byte order mark, lower-case names, durations without their T.
TEST(ParseCalendar, ReadsWhatCalendarProgramsWrite) {
    const std::string text =
        "\xEF\xBB\xBF" + ics({"BEGIN:VCALENDAR", "VERSION:2.0",
                              "X-WR-CALDESC:",   "BEGIN:VEVENT",
                              "UID:a",           "dtstart:20270105T093000",
                              "DESCRIPTION:",    "LOCATION:",
                              "SUMMARY:",        "URL:",
                              "CATEGORIES:",     "X-APPLE-STRUCTURED-LOCATION:",
                              "BEGIN:VALARM",    "ACTION:DISPLAY",
                              "TRIGGER:-P300S",  "END:VALARM",
                              "BEGIN:VALARM",    "ACTION:DISPLAY",
                              "TRIGGER:-p1dt2h", "END:VALARM",
                              "END:VEVENT",      "BEGIN:VEVENT",
                              "UID:b",           "DTSTART:20270106T093000",
                              "DURATION:PT1H",   "BEGIN:VALARM",
                              "ACTION:DISPLAY",  "TRIGGER:-P1H",
                              "END:VALARM",      "END:VEVENT",
                              "END:VCALENDAR"});
    const ParsedCalendar cal = parse_calendar(text, "cal.ics");
    const auto events = cal.events();
    // An ASSERT, because the lines below index into the list and would read past its end if an
    // event were lost.
    ASSERT_EQ(events.size(), 2u);
    // An empty DESCRIPTION reads as no description at all, not as an empty string.
    EXPECT_EQ(icalcomponent_get_description(events[0]), nullptr);
    // The first of the event's two alarms, the one with -P300S.
    icalcomponent* alarm = icalcomponent_get_first_component(events[0], ICAL_VALARM_COMPONENT);
    ASSERT_NE(alarm, nullptr);
    const icaltriggertype t =
        icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
    // Seconds, negative for before the start: -P300S means five minutes ahead.
    EXPECT_EQ(icaldurationtype_as_int(t.duration), -300);
    // One remark for the kind of repair, however often it was made, naming the first line.
    ASSERT_EQ(cal.scan.repairs.size(), 1u);
    EXPECT_EQ(cal.scan.repairs[0].count, 2);
    EXPECT_EQ(cal.scan.repairs[0].line, 15);
    // The example quotes the line as the file has it, then the value it was read as, and comes
    // from the first repair, like the line number.
    EXPECT_EQ(cal.scan.repairs[0].example, "TRIGGER:-P300S read as -PT300S");
}

// The line numbers at the end are the delicate part: folds and blank lines vanish from the parsed
// result but still have to be counted.
TEST(ParseCalendar, ReadsFoldsBlankLinesAndSeveralCalendars) {
    // A fold inside a UTF-8 sequence and a TAB fold, LF-only line ends, blank lines
    // between the calendars and at the end: all as files from the wild have them.
    const std::string text =
        "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:one\nDTSTART:20270105T093000\n"
        "SUMMARY:Caf\xC3\n \xA9 au\n\tlait\nEND:VEVENT\nEND:VCALENDAR\n\n"
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:two\r\nDUE;VALUE=DATE:20270106\r\n"
        "SUMMARY:Second\r\nEND:VTODO\r\nEND:VCALENDAR\r\n\r\n\r\n";
    const ParsedCalendar cal = parse_calendar(text, "cal.ics");
    const auto events = cal.events();
    // One from each calendar, in file order; the VTODO counts as an event beside the VEVENT.
    ASSERT_EQ(events.size(), 2u);
    // Unfolding drops the line break and exactly one blank. The space before "au" is a second one
    // and stays, while the TAB is the fold itself, so "au" and "lait" run together. The two bytes
    // of the é meet again only because the lines are joined as bytes.
    EXPECT_STREQ(icalcomponent_get_summary(events[0]), "Caf\xC3\xA9 aulait");
    EXPECT_STREQ(icalcomponent_get_uid(events[1]), "two");
    // Without a property name the answer is the line of the component's BEGIN.
    EXPECT_EQ(cal.line_of(events[0]), 3);
    EXPECT_EQ(cal.line_of(events[0], "SUMMARY"), 6);
    EXPECT_EQ(cal.line_of(events[1]), 14);
    // The name alone finds the property, although the line carries a VALUE parameter after it.
    EXPECT_EQ(cal.line_of(events[1], "DUE"), 16);
}

}  // namespace
}  // namespace memora::ical
