// Reminders as VEVENTs: the rule of each kind with its DTSTART and RDATE, times and
// alarms, the texts (code page 437 to UTF-8, escaping, folding at 75 octets), what is not
// exported, and UIDs that survive memora's own life cycle of a reminder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ical/event_out.h"
#include "ical/text.h"
#include "model/calendar.h"
#include "model/reminder_file.h"
#include "model/schedule.h"
#include "tests/support/reminders.h"

namespace memora::ical {
namespace {

using testing::remind;

constexpr std::time_t STAMP = 1798761600;  // 2027-01-01 00:00:00 UTC

// Dates are handled as day serials throughout, so tests can add days to them directly.
double day(int month, int dayno, int year) { return DATE2SER(month, dayno, year); }

// The calendar text of one reminder's event, as export writes it.
std::string calendar_of(const Reminder& rem, double today) {
    // Meant for reminders that are exported; for the others reminder_event returns null and there
    // is no event to write.
    std::vector<ComponentPtr> events;
    events.push_back(reminder_event(rem, reminder_uid(rem), today, STAMP));
    return calendar_text(events);
}

// The text with its folds undone (RFC 5545 3.1).
std::string unfold(std::string text) {
    // A fold is a line end plus one blank. Exactly these three characters go, so a blank of the
    // text itself right after the fold is kept.
    for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
    return text;
}

// The unfolded content line of this property ("RRULE:FREQ=WEEKLY"), "" when absent.
std::string line_of(const std::string& text, const std::string& name) {
    // The line end put in front lets the very first line match like the others, and searching for
    // a line end before the name keeps a match out of the middle of a text.
    const std::string unfolded = "\r\n" + unfold(text);
    // A name is followed by ":" or, when it has parameters, by ";". Both are tried, so "DTSTART"
    // finds "DTSTART:20270115T093000" as well as "DTSTART;VALUE=DATE:20270115".
    for (const char* sep : {":", ";"}) {
        const std::size_t at = unfolded.find("\r\n" + name + sep);
        if (at != std::string::npos)
            return unfolded.substr(at + 2, unfolded.find("\r\n", at + 2) - at - 2);
    }
    return "";
}

// The event read back by libical.
struct Parsed {
    // Owns the whole tree. The event below points into it, so it is valid just as long as this
    // Parsed lives.
    ComponentPtr calendar;
    icalcomponent* event = nullptr;
};
Parsed parse(const std::string& text) {
    // A text libical cannot read leaves both members null, which is why the tests check event
    // before using it.
    Parsed p{ComponentPtr{icalparser_parse_string(text.c_str())}};
    if (p.calendar)
        p.event = icalcomponent_get_first_component(p.calendar.get(), ICAL_VEVENT_COMPONENT);
    return p;
}
std::string text_property(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    return p ? icalvalue_get_text(icalproperty_get_value(p)) : "<none>";
}

TEST(EventRule, EachKindGetsTheRuleWithMemorasDates) {
    // No date in the table lies before this day, so each case shows the plain rule without any
    // moving on to a later occurrence.
    const double today = day(1, 1, 2027);
    // An empty rrule or rdate means that the property must be absent. A monthly reminder repeats
    // by week of the month: days 1 to 7 are week 1, day 8 starts week 2. 29 January 2027 is a
    // fifth Friday, so the rule begins on the fourth Friday, 26 February, and January's date is
    // kept as RDATE. The same happens to 13 January, a Wednesday, under the last-Friday rule.
    const struct {
        const char* what;
        Reminder rem;
        const char *dtstart, *rrule, *rdate;
    } cases[] = {
        {"one time", remind(day(1, 15, 2027)).note("note"), "DTSTART;VALUE=DATE:20270115", "", ""},
        {"weekly", remind(day(1, 6, 2027)).kind("WK").note("note"), "DTSTART;VALUE=DATE:20270106",
         "RRULE:FREQ=WEEKLY", ""},
        {"every two weeks", remind(day(1, 9, 2027)).kind("BW").note("note"),
         "DTSTART;VALUE=DATE:20270109", "RRULE:FREQ=WEEKLY;INTERVAL=2", ""},
        {"annual", remind(day(3, 7, 2027)).kind("YR").note("note"), "DTSTART;VALUE=DATE:20270307",
         "RRULE:FREQ=YEARLY", ""},
        {"annual on 29 February: four years on", remind(day(2, 29, 2028)).kind("YR").note("note"),
         "DTSTART;VALUE=DATE:20280229", "RRULE:FREQ=YEARLY;INTERVAL=4;BYMONTHDAY=29;BYMONTH=2", ""},
        {"monthly, day 7 is still week 1", remind(day(1, 7, 2027)).kind("MN").note("note"),
         "DTSTART;VALUE=DATE:20270107", "RRULE:FREQ=MONTHLY;BYDAY=1TH", ""},
        {"monthly, day 8 is week 2", remind(day(1, 8, 2027)).kind("MN").note("note"),
         "DTSTART;VALUE=DATE:20270108", "RRULE:FREQ=MONTHLY;BYDAY=2FR", ""},
        {"monthly, day 28 is week 4", remind(day(1, 28, 2027)).kind("MN").note("note"),
         "DTSTART;VALUE=DATE:20270128", "RRULE:FREQ=MONTHLY;BYDAY=4TH", ""},
        {"monthly in a fifth week: first date as RDATE, then the fourth week",
         remind(day(1, 29, 2027)).kind("MN").note("note"), "DTSTART;VALUE=DATE:20270226",
         "RRULE:FREQ=MONTHLY;BYDAY=4FR", "RDATE;VALUE=DATE:20270129"},
        {"monthly on the 31st", remind(day(1, 31, 2027)).kind("MN").note("note"),
         "DTSTART;VALUE=DATE:20270228", "RRULE:FREQ=MONTHLY;BYDAY=4SU",
         "RDATE;VALUE=DATE:20270131"},
        {"last Friday", remind(day(1, 29, 2027)).kind("FR").note("note"),
         "DTSTART;VALUE=DATE:20270129", "RRULE:FREQ=MONTHLY;BYDAY=-1FR", ""},
        {"last Sunday", remind(day(1, 31, 2027)).kind("SU").note("note"),
         "DTSTART;VALUE=DATE:20270131", "RRULE:FREQ=MONTHLY;BYDAY=-1SU", ""},
        {"last Friday dated on another day", remind(day(1, 13, 2027)).kind("FR").note("note"),
         "DTSTART;VALUE=DATE:20270129", "RRULE:FREQ=MONTHLY;BYDAY=-1FR",
         "RDATE;VALUE=DATE:20270113"},
        {"a timed fifth week: RDATE at the same time",
         remind(day(1, 29, 2027)).kind("MN").at(570).note("n"), "DTSTART:20270226T093000",
         "RRULE:FREQ=MONTHLY;BYDAY=4FR", "RDATE:20270129T093000"},
        {"a kind no rule knows ends as one time", remind(day(1, 15, 2027)).kind("XX").note("note"),
         "DTSTART;VALUE=DATE:20270115", "", ""},
    };
    for (const auto& c : cases) {
        const std::string text = calendar_of(c.rem, today);
        EXPECT_EQ(line_of(text, "DTSTART"), c.dtstart) << c.what;
        EXPECT_EQ(line_of(text, "RRULE"), c.rrule) << c.what;
        EXPECT_EQ(line_of(text, "RDATE"), c.rdate) << c.what;
    }
}

// The serial of a libical date.
double serial_of(const icaltimetype& t) { return DATE2SER(t.month, t.day, t.year); }

TEST(EventRule, LibicalExpandsEachRuleIntoTheUpdatePassChainForEveryFirstDateOfAYear) {
    // For every first date of a year and every repeating kind: memora's date is DTSTART or
    // the RDATE before it, and the RRULE's next two years of instances, as libical expands
    // them, are the dates the update pass moves the reminder on to, one after another.
    const double first = day(1, 1, 2027);
    // 366 days from 1 January 2027 also take in 1 January 2028, so each weekday, month end and
    // fifth week of the year serves as a first date.
    for (double date = first; date < first + 366; ++date) {
        for (const char* kind :
             {"MN", "YR", "WK", "BW", "SU", "MO", "TU", "WE", "TH", "FR", "SA"}) {
            Reminder rem = remind(date).kind(kind).note("note");
            if (std::string(kind) == "YR" && SER2DATE(date, DATEFMT_US).month != 2)
                continue;  // a sample is enough
            // The dates come back in two forms: start alone when the reminder's date fits its
            // rule, or first plus start when it does not. In the second form start has to be what
            // next_date finds from the day after.
            const EventDates d = event_dates(rem, first);
            if (d.first) {
                EXPECT_EQ(*d.first, date) << kind;
                EXPECT_EQ(d.start, next_date(date + 1, rem)) << kind << " " << date;
            } else {
                EXPECT_EQ(d.start, date) << kind;
            }
            const DateTexts s = SER2DATE(d.start, DATEFMT_US);
            char start[16];
            // Without a time part libical reads this as a pure date, so no time of day or zone can
            // shift the instances.
            std::snprintf(start, sizeof start, "%04d%02d%02d", s.year, s.month, s.day);
            const icaltimetype t = icaltime_from_string(start);
            icalrecur_iterator* it = icalrecur_iterator_new(
                icalrecurrencetype_from_string(kind_rrule(kind, d.start).c_str()), t);
            ASSERT_NE(it, nullptr) << kind;
            // Both walks start from the same day: the iterator's first instance is the start date
            // itself, and the reminder is set to it here.
            rem.date = d.start;
            // The rules carry no end, so the date is what stops the loop, after two years.
            for (icaltimetype next = icalrecur_iterator_next(it); serial_of(next) < d.start + 730;
                 next = icalrecur_iterator_next(it)) {
                // Stops at the first difference, since each later date is reached from this one
                // and would merely repeat the error.
                ASSERT_EQ(serial_of(next), rem.date) << kind << " first " << date;
                // Asks for the next date from the day after the current one: a weekly reminder of
                // 1 January, asked from the 2nd, moves to the 8th.
                rem.date = next_date(rem.date + 1, rem);
            }
            icalrecur_iterator_free(it);
        }
    }
}

TEST(EventTime, FloatingTimeOrAllDayAndTheAlarmMemoraRings) {
    const double today = day(1, 1, 2027);
    // Minutes count from midnight and 0 means no time at all, which makes an all-day event: 605 is
    // 10:05 and 1439 is 23:59. The warning is written in minutes however long it is, so 90 gives
    // PT90M. Zero and negative warnings give no alarm.
    const struct {
        int minutes, warn;
        const char *dtstart, *trigger;
    } cases[] = {
        {0, 0, "DTSTART;VALUE=DATE:20270115", ""},
        {0, 15, "DTSTART;VALUE=DATE:20270115", ""},  // no time: memora never rings
        {570, 0, "DTSTART:20270115T093000", ""},
        {570, 15, "DTSTART:20270115T093000", "TRIGGER:-PT15M"},
        {605, 90, "DTSTART:20270115T100500", "TRIGGER:-PT90M"},
        {1, 999, "DTSTART:20270115T000100", "TRIGGER:-PT999M"},
        {1439, 1, "DTSTART:20270115T235900", "TRIGGER:-PT1M"},
        {570, -5, "DTSTART:20270115T093000", ""},
    };
    for (const auto& c : cases) {
        const std::string text =
            calendar_of(remind(day(1, 15, 2027)).at(c.minutes).warn(c.warn).note("n"), today);
        EXPECT_EQ(line_of(text, "DTSTART"), c.dtstart) << c.minutes;
        EXPECT_EQ(line_of(text, "TRIGGER"), c.trigger) << c.minutes << " " << c.warn;
        // The alarm is there as a whole or not at all: an action has to appear exactly where a
        // trigger does.
        EXPECT_EQ(line_of(text, "ACTION"), *c.trigger ? "ACTION:DISPLAY" : "") << c.warn;
        EXPECT_EQ(line_of(text, "DTEND"), "");
        // The length is given as DURATION, never together with DTEND: nothing for a reminder at a
        // time, one day for an all-day one.
        EXPECT_EQ(line_of(text, "DURATION"), c.minutes ? "DURATION:PT0S" : "DURATION:P1D");
        EXPECT_EQ(line_of(text, "DTSTAMP"), "DTSTAMP:20270101T000000Z");
    }
}

TEST(EventTime, EveryStoredMinuteComesOutAsThatMinute) {
    // The file holds the single-precision fraction; its minute is INT(1440 f + 0.5).
    for (int minutes = 1; minutes < 1440; ++minutes) {
        const std::string text =
            calendar_of(remind(day(1, 15, 2027)).at(minutes).note("n"), day(1, 1, 2027));
        char want[32];
        // Hours and minutes come from whole-number division: 570 is 9 hours and 30 minutes,
        // "T093000".
        std::snprintf(want, sizeof want, "DTSTART:20270115T%02d%02d00", minutes / 60, minutes % 60);
        ASSERT_EQ(line_of(text, "DTSTART"), want);
    }
}

TEST(EventText, SummaryAndDescriptionFromTheNotes) {
    // A " *" at the end of note 1 is a marker for more notes and is dropped when note 2 has text.
    // Notes 2 and 3 are joined by a newline, and an empty note 2 still leaves its line. In the
    // last case the bytes 0x82, 0xC4, 0x9C and 0x01 come out as the characters code page 437 shows
    // for them.
    const struct {
        const char *note1, *note2, *note3, *summary, *description;
    } cases[] = {
        {"Dentist *", "Room 4", "", "Dentist", "Room 4"},
        {"Dentist *", "Room 4", "Bring the card", "Dentist", "Room 4\nBring the card"},
        {"Dentist", "", "Bring the card", "Dentist", "\nBring the card"},  // note 3 stays note 3
        {"Stars *", "", "", "Stars *", "<none>"},  // no note 2: that is no marker
        {"Caf\x82 \xc4\xc4 5\x9c", "\x01", "", "Café ── 5£", "☺"},
    };
    for (const auto& c : cases) {
        Reminder rem = remind(day(1, 15, 2027)).note(c.note1);
        rem.note2 = c.note2;
        rem.note3 = c.note3;
        // Read back through libical, so the comparison is with the text a calendar program gets,
        // after folds and escapes are undone.
        const Parsed p = parse(calendar_of(rem, day(1, 1, 2027)));
        ASSERT_NE(p.event, nullptr);
        EXPECT_EQ(text_property(p.event, ICAL_SUMMARY_PROPERTY), c.summary) << c.note1;
        EXPECT_EQ(text_property(p.event, ICAL_DESCRIPTION_PROPERTY), c.description) << c.note1;
    }
}

TEST(EventText, EscapesCommaSemicolonBackslashAndNewline) {
    // Holds one of each character to escape, and the marker, which goes because note 2 is set
    // below.
    Reminder rem = remind(day(1, 15, 2027)).note("a,b;c\\d *");
    rem.note2 = "x";
    rem.note3 = "y,z";
    const std::string text = calendar_of(rem, day(1, 1, 2027));
    // Checked on the raw line, since a parser would undo the very escapes this is about.
    EXPECT_EQ(line_of(text, "SUMMARY"), "SUMMARY:a\\,b\\;c\\\\d");
    EXPECT_EQ(line_of(text, "DESCRIPTION"), "DESCRIPTION:x\\ny\\,z");
}

TEST(EventText, LinesFoldAt75OctetsNeverInsideAUtf8Sequence) {
    // Notes of one-, two- and three-byte characters at every offset, so a fold falls on
    // every position of a sequence and a line ends exactly at the limit.
    const char fills[] = {'\x82', '\xc4', 'a', ' ', ';'};
    // The bytes grow differently on the way out: 0x82 becomes two octets and 0xC4 three, the
    // semicolon gains a backslash, and the letter and blank stay single. Each pair of them is
    // tried with 44 prefixes, which makes 25 * 44 = 1100 reminders.
    for (char f : fills) {
        for (char g : fills) {
            for (int prefix = 0; prefix < 44; ++prefix) {
                // (Texts start and end with a letter: libical's reader trims blanks there.)
                Reminder rem = remind(day(1, 15, 2027)).note(std::string(prefix + 1, 'x'));
                // Alternates the two fills, beginning with g. The longer prefix shifts them along
                // the line one octet at a time, which moves the fold through the sequences.
                for (int i = 0; i < 40 - prefix / 2; ++i) rem.note1 += i % 2 ? f : g;
                rem.note1 += 'x';
                // Always 45 bytes before conversion; just the place where g changes to f moves
                // with the prefix.
                rem.note2 = "x" + std::string(prefix, g) + std::string(44 - prefix, f);
                rem.note3 = std::string(44, f) + "x";
                const std::string text = calendar_of(rem, day(1, 1, 2027));
                SCOPED_TRACE(std::to_string(prefix) + " " + std::to_string(f) + " " +
                             std::to_string(g));
                std::size_t pos = 0;
                // Walks the raw text line by line. Each line, the last one included, has to end in
                // CR LF, or the find fails.
                while (pos < text.size()) {
                    const std::size_t end = text.find("\r\n", pos);
                    ASSERT_NE(end, std::string::npos);
                    const std::string line = text.substr(pos, end - pos);
                    // The limit is in octets without the line end, and the blank that opens a
                    // continuation line counts towards it.
                    EXPECT_LE(line.size(), 75u);
                    // A CR or LF on its own inside a line would be taken for a line end by some
                    // readers.
                    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
                    // A leading blank marks a continuation line. Its next octet must not have the
                    // form 10xxxxxx, since that would mean the fold had split a UTF-8 character.
                    if (line.size() > 1 && line[0] == ' ') {
                        EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
                    }
                    pos = end + 2;
                }
                const Parsed p = parse(text);
                ASSERT_NE(p.event, nullptr);
                // Folding has to be reversible as well: the parsed text must be the whole
                // converted note. Note 1 ends in "x", so no marker is dropped from it.
                EXPECT_EQ(text_property(p.event, ICAL_SUMMARY_PROPERTY), cp437_to_utf8(rem.note1));
                EXPECT_EQ(text_property(p.event, ICAL_DESCRIPTION_PROPERTY),
                          cp437_to_utf8(rem.note2) + "\n" + cp437_to_utf8(rem.note3));
            }
        }
    }
}

TEST(EventCalendar, VersionProdidAndCrLf) {
    // Even without events the frame has to be a complete calendar.
    std::vector<ComponentPtr> none;
    const std::string text = calendar_text(none);
    // A search from the back limited to position 0 is a test for the beginning of the text.
    EXPECT_EQ(text.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nVERSION:2.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPRODID:-//Memora//memora-ical//EN\r\n"), std::string::npos);
    // The last 15 characters are the 13 of END:VCALENDAR plus CR LF, so nothing may follow them.
    EXPECT_EQ(text.substr(text.size() - 15), "END:VCALENDAR\r\n");
}

TEST(EventExport, CopiesEmptySlotsAndDeletedOneTimeRemindersAreLeftOut) {
    const double today = day(1, 1, 2027);
    ReminderBook book;
    ReminderTable& t = *book.table;
    // Slots count from 1. One and 6 are to be exported. The rest are two copies, told by their
    // warning values, an empty slot, and a one-time reminder with status "TD", which has no later
    // date to show.
    t[1] = remind(day(1, 2, 2027)).kind("WK").note("live");
    t[2] = remind(day(12, 31, 2026)).kind("WK").at(600).warn(1015).note("copy");
    t[3] = remind(day(12, 31, 2026)).warn(PASTMARK).note("copy without warning");
    t[4] = Reminder{};  // an empty slot
    t[5] = remind(day(1, 20, 2027)).status("TD").note("deleted one time");
    t[6] = remind(day(1, 20, 2027)).note("one time");
    const auto events = reminder_events(t, 6, today, STAMP);
    ASSERT_EQ(events.size(), 2u);
    // An event names the slot it came from, so the caller can get back to the reminder although
    // others were skipped.
    EXPECT_EQ(events[0].slot, 1);
    EXPECT_EQ(events[1].slot, 6);
    // The single-event function refuses them too, so the rule holds without the loop over the
    // table.
    EXPECT_EQ(reminder_event(t[2], "u", today, STAMP), nullptr);
    EXPECT_EQ(reminder_event(t[5], "u", today, STAMP), nullptr);
}

TEST(EventExport, ADeletedReminderStartsAtItsNextOccurrence) {
    const double today = day(1, 1, 2027);
    const struct {
        const char* what;
        Reminder rem;
        const char *dtstart, *rdate, *hidden;
    } cases[] = {
        {"weekly, hidden on Monday 11th",
         remind(day(1, 11, 2027)).kind("WK").status("TD").note("n"), "DTSTART;VALUE=DATE:20270118",
         "", "X-MEMORA-HIDDEN;VALUE=DATE:20270111"},
        {"weekly, hidden today", remind(today).kind("WK").status("TD").note("n"),
         "DTSTART;VALUE=DATE:20270108", "", "X-MEMORA-HIDDEN;VALUE=DATE:20270101"},
        {"weekly, its date passed before the pass ran",
         remind(day(12, 28, 2026)).kind("WK").status("TD").note("n"), "DTSTART;VALUE=DATE:20270104",
         "", "X-MEMORA-HIDDEN;VALUE=DATE:20261228"},
        {"monthly in a fifth week: the next is in the fourth",
         remind(day(1, 29, 2027)).kind("MN").status("TD").note("n"), "DTSTART;VALUE=DATE:20270226",
         "", "X-MEMORA-HIDDEN;VALUE=DATE:20270129"},
        {"last Friday", remind(day(1, 29, 2027)).kind("FR").status("TD").note("n"),
         "DTSTART;VALUE=DATE:20270226", "", "X-MEMORA-HIDDEN;VALUE=DATE:20270129"},
        {"annual", remind(day(3, 7, 2027)).kind("YR").status("TD").note("n"),
         "DTSTART;VALUE=DATE:20280307", "", "X-MEMORA-HIDDEN;VALUE=DATE:20270307"},
        {"not deleted: no hidden date", remind(day(1, 11, 2027)).kind("WK").note("note"),
         "DTSTART;VALUE=DATE:20270111", "", ""},
    };
    for (const auto& c : cases) {
        const std::string text = calendar_of(c.rem, today);
        EXPECT_EQ(line_of(text, "DTSTART"), c.dtstart) << c.what;
        EXPECT_EQ(line_of(text, "RDATE"), c.rdate) << c.what;
        EXPECT_EQ(line_of(text, "X-MEMORA-HIDDEN"), c.hidden) << c.what;
        // The deletion shows in the dates alone and must not turn up as an event status, because
        // the series itself goes on.
        EXPECT_EQ(line_of(text, "STATUS"), "") << c.what;
    }
}

// A table of reminders of every kind, for the UID tests.
ReminderBook uid_book() {
    ReminderBook book;
    ReminderTable& t = *book.table;
    // Counted up before each use, so the first reminder lands in slot 1. The tests below rely on
    // places in this order: slot 1 is the one-time reminder, and 10 and 11 are the twins.
    int n = 0;
    t[++n] = remind(day(1, 15, 2027)).at(570).warn(10).note("one time");
    t[++n] = remind(day(1, 4, 2027)).kind("WK").note("weekly");
    t[++n] =
        remind(day(1, 4, 2027)).kind("WK").at(600).warn(5).status("TD").note("weekly, deleted");
    t[++n] = remind(day(1, 9, 2027)).kind("BW").at(720).note("every two weeks");
    t[++n] = remind(day(3, 7, 2027)).kind("YR").note("annual");
    t[++n] = remind(day(2, 29, 2028)).kind("YR").note("leap day");
    t[++n] = remind(day(1, 29, 2027)).kind("MN").at(60).warn(15).note("fifth week");
    t[++n] = remind(day(1, 12, 2027)).kind("MN").note("second Tuesday");
    t[++n] = remind(day(1, 13, 2027)).kind("FR").note("last Friday, off the rule at first");
    t[++n] = remind(day(1, 6, 2027)).kind("WK").at(600).note("twin");
    t[++n] = remind(day(1, 6, 2027)).kind("WK").at(600).note("twin");
    book.count = n;
    return book;
}

std::set<std::string> exported_uids(const ReminderBook& book, double today) {
    // A set drops doubles, so comparing its size with the number of reminders also shows whether
    // the UIDs are distinct.
    std::set<std::string> uids;
    for (const ExportedEvent& e : reminder_events(*book.table, book.count, today, STAMP))
        uids.insert(e.uid);
    return uids;
}

TEST(EventUid, TheSameThroughTwoYearsOfUpdatePassesCopiesAndReturns) {
    ReminderBook book = uid_book();
    const double first = day(1, 1, 2027);
    const std::set<std::string> before = exported_uids(book, first);
    // All eleven are exported on the first day, each with its own UID, the twins and the deleted
    // one included.
    ASSERT_EQ(before.size(), static_cast<std::size_t>(book.count));
    // Taken now, as the reminder will have left the table by the time its UID is needed.
    std::set<std::string> one_time = {reminder_uid((*book.table)[1])};
    for (double today = first; today < first + 730; ++today) {
        // One day of the program's life: the pass moves dates on and may change the count, then
        // the table is sorted and closed up, which gives the count for the next day. The book is
        // carried along, so a UID that drifts on any day is noticed.
        book.count = sort_and_compact(*book.table, update_pass(*book.table, book.count, today));
        std::set<std::string> now = exported_uids(book, today);
        // Only the one-time reminder ends (after its day); every other keeps its UID.
        std::set<std::string> want = before;
        // On 15 January the reminder is still exported; from the 16th its UID has to be gone.
        if (today > day(1, 15, 2027)) want.erase(*one_time.begin());
        ASSERT_EQ(now, want) << "day " << today - first;
    }
}

TEST(EventUid, ARe_sortOrTemporaryDeleteChangesNoUidAndTwinsKeepTheirSuffix) {
    ReminderBook book = uid_book();
    const double today = day(1, 1, 2027);
    // Keeps each event's whole calendar text under its UID, so the comparison after the reversal
    // covers the contents and not just the names.
    std::map<std::string, std::string> by_uid;
    for (const ExportedEvent& e : reminder_events(*book.table, book.count, today, STAMP))
        by_uid[e.uid] = calendar_text(std::span<const ComponentPtr>(&e.event, 1));
    // The twins agree in everything the UID is made from. One keeps the plain UID and the other
    // gets "-2", so both can stand in one calendar.
    EXPECT_EQ(by_uid.count(reminder_uid((*book.table)[10]) + "-2"), 1u);

    ReminderTable& t = *book.table;
    // Slot 0 is left out, since the reminders start at 1. The reversal also swaps the twins.
    std::reverse(t.begin() + 1, t.begin() + book.count + 1);
    const std::vector<ExportedEvent> reversed = reminder_events(t, book.count, today, STAMP);
    ASSERT_EQ(reversed.size(), by_uid.size());
    // An unknown UID would find an empty text in the map and fail the comparison as well. For the
    // twins it does not matter which of them gets the suffix, because their events are otherwise
    // alike.
    for (const ExportedEvent& e : reversed)
        EXPECT_EQ(calendar_text(std::span<const ComponentPtr>(&e.event, 1)), by_uid[e.uid])
            << e.uid;

    // Status and warning time are not part of the identity: deleting a reminder for now, or
    // changing its alarm, must update the same calendar event instead of making a second one.
    for (int slot = 1; slot <= book.count; ++slot) {
        Reminder deleted = t[slot];
        deleted.status = "TD";
        EXPECT_EQ(reminder_uid(deleted), reminder_uid(t[slot]));
        deleted.warnMinutes = 77;
        EXPECT_EQ(reminder_uid(deleted), reminder_uid(t[slot]));
    }
}

TEST(EventUid, DiffersWithKindTimeNotesAndTheDatesItFallsOn) {
    const Reminder base = remind(day(1, 12, 2027)).kind("MN").at(570).note("second Tuesday");
    Reminder rem;
    std::vector<Reminder> variants;
    // Each line starts again from base and changes a single field, so two equal UIDs would point
    // to one field that is not taken into account.
    rem = base, rem.kind = "WK", variants.push_back(rem);
    rem = base, rem.kind = "OT", variants.push_back(rem);
    // One minute later than the 570 of base, the smallest change of time a reminder can have.
    rem = base, rem.timeFraction = 571 / 1440.0f, variants.push_back(rem);
    rem = base, rem.timeFraction = 0, variants.push_back(rem);
    rem = base, rem.note1 = "second Tuesday.", variants.push_back(rem);
    rem = base, rem.note2 = "x", variants.push_back(rem);
    rem = base, rem.note3 = "x", variants.push_back(rem);
    rem = base, rem.date = day(1, 13, 2027), variants.push_back(rem);  // second Wednesday
    rem = base, rem.date = day(1, 19, 2027), variants.push_back(rem);  // third Tuesday
    std::set<std::string> uids = {reminder_uid(base)};
    for (const Reminder& v : variants) uids.insert(reminder_uid(v));
    // Nine variants and base have to give ten different UIDs; the set would be smaller if any two
    // agreed.
    EXPECT_EQ(uids.size(), variants.size() + 1);

    // The same chain, another link: the same reminder.
    rem = base, rem.date = day(2, 9, 2027);  // second Tuesday of February
    // Base is dated 12 January, also a second Tuesday. The UID follows the weekday and week of the
    // month here, not the date, or it would change with each update pass.
    EXPECT_EQ(reminder_uid(rem), reminder_uid(base));
    // A fifth week moves into the fourth and stays the same reminder.
    EXPECT_EQ(reminder_uid(remind(day(1, 29, 2027)).kind("MN").note("note")),
              reminder_uid(remind(day(2, 26, 2027)).kind("MN").note("note")));
    // Texts are hashed with their lengths: moving a letter between notes is a change.
    Reminder a = base, b = base;
    // Put together, both pairs read "abc"; only the lengths tell them apart.
    a.note1 = "ab", a.note2 = "c";
    b.note1 = "a", b.note2 = "bc";
    EXPECT_NE(reminder_uid(a), reminder_uid(b));
    // The prefix opens the UID, so events that come from here can be told by it.
    EXPECT_EQ(reminder_uid(base).rfind(UID_PREFIX, 0), 0u);
}

}  // namespace
}  // namespace memora::ical
