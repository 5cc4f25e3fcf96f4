// A series with changed occurrences read as a reminder (import and sync alike): the next
// occurrence is the one that really comes — a moved occurrence at its new date, time and
// texts, never one moved away, cancelled (STATUS:CANCELLED) or left out (EXDATE).
#include "ical/series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/times.h"
#include "tests/ical/import_support.h"

namespace memora::ical {
namespace {

using test::ics;
using test::serial;

// A weekly Wednesday meeting at 14:00 Berlin time from 2 December 2026, and after it the
// calendar's changed occurrences.
std::string meeting(const std::vector<std::string>& series_extra,
                    const std::vector<std::string>& changed) {
    std::vector<std::string> lines = {"BEGIN:VCALENDAR",
                                      "VERSION:2.0",
                                      "PRODID:-//Phone//EN",
                                      "BEGIN:VEVENT",
                                      "UID:meeting-1",
                                      "DTSTAMP:20261201T000000Z",
                                      "DTSTART;TZID=Europe/Berlin:20261202T140000",
                                      "DTEND;TZID=Europe/Berlin:20261202T150000",
                                      "RRULE:FREQ=WEEKLY",
                                      "SUMMARY:Team meeting"};
    // The extra lines must come before END:VEVENT to belong to the series itself, as an EXDATE
    // does. The changed occurrences are whole VEVENTs and follow after it.
    lines.insert(lines.end(), series_extra.begin(), series_extra.end());
    lines.push_back("END:VEVENT");
    lines.insert(lines.end(), changed.begin(), changed.end());
    lines.push_back("END:VCALENDAR");
    return ics(lines);
}

// Builds one changed occurrence. The shared UID ties it to the series, `rid` is the start the rule
// would have given, and `start` is when it takes place now; a cancelled one has both the same. An
// empty summary or extra leaves its line out, so the series' own summary can be tested as the
// fallback.
std::vector<std::string> moved(const std::string& rid, const std::string& start,
                               const std::string& summary, const std::string& extra = "") {
    std::vector<std::string> v = {"BEGIN:VEVENT", "UID:meeting-1", "DTSTAMP:20261201T000000Z",
                                  "RECURRENCE-ID;TZID=Europe/Berlin:" + rid,
                                  "DTSTART;TZID=Europe/Berlin:" + start};
    if (!summary.empty()) v.push_back("SUMMARY:" + summary);
    if (!extra.empty()) v.push_back(extra);
    v.push_back("END:VEVENT");
    return v;
}

struct Read {
    std::vector<EventImport> events;  // one per VEVENT, in file order
};

// Each event is converted together with the whole calendar, because a series can be read rightly
// only with its changed occurrences in view. Today is a fixed date, so the results do not depend
// on when the test runs.
Read read(const std::string& text) {
    test::berlin_time();
    const ParsedCalendar cal = parse_calendar(text, "test");
    Read r;
    Config cfg;
    for (icalcomponent* e : cal.events())
        r.events.push_back(event_reminder(cal, e, cfg, test::TODAY));
    return r;
}

// Counts the events in the text itself, without the parser, to have an independent number to hold
// the result against.
std::size_t vevents_in(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
         at = text.find("BEGIN:VEVENT", at + 1))
        ++n;
    return n;
}

TEST(Series, TheOccurrenceThatComesNextIsHeld) {
    // Today is Sunday 20 December 2026; the series' next date is Wednesday the 23rd.
    const struct {
        const char* name;
        std::string text;
        double date;
        // Minutes after midnight, so 16:00 is 960.
        int minute;
        const char* note1;
    } cases[] = {
        {"the next one moved to Thursday 16:00 and renamed",
         meeting({}, moved("20261223T140000", "20261224T160000", "Team meeting, moved")),
         serial(12, 24, 2026), 16 * 60, "Team meeting, moved"},
        {"moved without a summary of its own: the series' is kept",
         meeting({}, moved("20261223T140000", "20261224T160000", "")), serial(12, 24, 2026),
         16 * 60, "Team meeting"},
        {"the next one cancelled: the one after",
         meeting({},
                 moved("20261223T140000", "20261223T140000", "Team meeting", "STATUS:CANCELLED")),
         serial(12, 30, 2026), 14 * 60, "Team meeting"},
        {"the next one left out by EXDATE: the one after",
         meeting({"EXDATE;TZID=Europe/Berlin:20261223T140000"}, {}), serial(12, 30, 2026), 14 * 60,
         "Team meeting"},
        {"a later one moved before the next: the moved one",
         meeting({}, moved("20261230T140000", "20261221T090000", "Early")), serial(12, 21, 2026),
         9 * 60, "Early"},
        {"a later one moved: the next is still the series' own",
         meeting({}, moved("20261230T140000", "20261231T100000", "Later")), serial(12, 23, 2026),
         14 * 60, "Team meeting"},
        {"an occurrence moved from the past to tomorrow",
         meeting({}, moved("20261216T140000", "20261221T080000", "Caught up")),
         serial(12, 21, 2026), 8 * 60, "Caught up"},
    };
    // The rule gives the 23rd, the 30th and so on, and the changes are applied before the earliest
    // date ahead is chosen. With the 30th moved to the 21st, the 21st comes before the 23rd and
    // wins. With the 30th moved to the 31st, the 23rd stays first. An occurrence of the 16th moved
    // to the 21st counts as well, since its new date decides and not its old one.
    for (const auto& c : cases) {
        const Read r = read(c.text);
        // One result per VEVENT, skipped ones included: two where an occurrence is changed, one in
        // the EXDATE case. Stopping here on a mismatch also keeps events[0] from being read out of
        // an empty list.
        ASSERT_EQ(r.events.size(), vevents_in(c.text)) << c.name;
        const EventImport& series = r.events[0];
        EXPECT_EQ(series.how, ImportHow::NextOccurrence) << c.name;
        // The reminder is a one-time one, because a weekly reminder would also ring on the dates
        // that were moved or cancelled.
        EXPECT_EQ(series.rem.kind, "OT") << c.name;
        EXPECT_EQ(series.rem.date, c.date) << c.name;
        // The time is stored as a fraction of a day, so it is turned back into whole minutes
        // before comparing.
        EXPECT_EQ(minute_of_day(series.rem.timeFraction), c.minute) << c.name;
        EXPECT_EQ(series.rem.note1, c.note1) << c.name;
        // Starts at 1 because event 0 is the series. In the EXDATE case there is no second event
        // and the loop does nothing.
        for (std::size_t i = 1; i < r.events.size(); ++i)
            EXPECT_EQ(r.events[i].how, ImportHow::Skipped)
                << c.name << ": a changed occurrence is held with its series, not again";
    }
}

TEST(Series, ChangesInThePastLeaveTheSeriesExact) {
    // Both the old date, the 9th, and the new one, the 10th, lie before today, the 20th. Nothing
    // ahead departs from the rule, so the series can stay weekly, starting at its next date, the
    // 23rd.
    const Read r = read(meeting({}, moved("20261209T140000", "20261210T160000", "Old news")));
    EXPECT_EQ(r.events[0].how, ImportHow::Exact);
    EXPECT_EQ(r.events[0].rem.kind, "WK");
    EXPECT_EQ(r.events[0].rem.date, serial(12, 23, 2026));
}

TEST(Series, AChangedOccurrenceWithoutItsSeriesIsAnEventOfItsOwn) {
    const Read r = read(ics({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//x//EN"}) +
                        ics(moved("20261223T140000", "20261224T160000", "Invited once")) +
                        ics({"END:VCALENDAR"}));
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].how, ImportHow::Exact);
    // The date is that of the new start, the 24th, and not the 23rd named by RECURRENCE-ID.
    EXPECT_EQ(r.events[0].rem.date, serial(12, 24, 2026));
}

TEST(Series, EveryOccurrenceCancelledLeavesNothing) {
    // COUNT=1 makes the 23rd the only occurrence, and the second event cancels it. No date is left
    // to hold, so the series itself is skipped.
    const Read r = read(
        ics({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//x//EN", "BEGIN:VEVENT", "UID:meeting-1",
             "DTSTAMP:20261201T000000Z", "DTSTART;TZID=Europe/Berlin:20261223T140000",
             "RRULE:FREQ=WEEKLY;COUNT=1", "SUMMARY:Once", "END:VEVENT"}) +
        ics(moved("20261223T140000", "20261223T140000", "Once", "STATUS:CANCELLED")) +
        ics({"END:VCALENDAR"}));
    EXPECT_EQ(r.events[0].how, ImportHow::Skipped);
}

}  // namespace
}  // namespace memora::ical
