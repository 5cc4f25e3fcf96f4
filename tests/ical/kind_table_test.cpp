// Every row of the table of kinds through memora-ical: a reminder of the kind becomes a
// VEVENT whose RRULE is the row's form, and comes back from it as the same reminder; and
// the row's rule of dates, memora's update pass stepping it on, gives exactly the dates
// python-dateutil expands the exported event into. A row added to the table is covered
// without a line here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ical/event_in.h"
#include "ical/event_out.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/schedule.h"
#include "model/times.h"
#include "tests/ical/import_support.h"
#include "tests/ical/temp_dir.h"

namespace memora {

// A reminder in a failure message: its fields, not its bytes.
void PrintTo(const Reminder& r, std::ostream* os) {
    *os << r.kind << " " << r.date << " \"" << r.timeText << "\" warning " << r.warnMinutes << " "
        << r.status << " \"" << r.note1 << "\" \"" << r.note2 << "\" \"" << r.note3 << "\"";
}

namespace ical {
namespace {

using namespace std::chrono;
using test::TODAY;

constexpr int MINUTES = 9 * 60 + 30;  // 9:30A
constexpr int WARNING = 15;

// One reminder of a row's kind, dated `date`; `onRule` when the date is one the kind's
// rule gives (an RRULE can start there, and no RDATE is needed).
struct Sample {
    const Kind* kind;
    year_month_day date;
    bool onRule;
};

// The dates of a sample: a date on the rule of every row, and where memora allows a date
// off it, one of those too (a monthly reminder in a fifth week, a last-weekday reminder
// typed on another day) and 29 February for the annual rule.
std::vector<Sample> samples_of_every_row() {
    std::vector<Sample> samples;
    for (const Kind& k : kinds()) {
        switch (k.rule) {
            case Rule::OneTime:
                samples.push_back({&k, 2027y / January / 15, true});
                break;
            case Rule::Annual:
                samples.push_back({&k, 2027y / March / 7, true});
                samples.push_back({&k, 2028y / February / 29, true});
                break;
            case Rule::Monthly:
                samples.push_back({&k, 2027y / January / 12, true});   // the second Tuesday
                samples.push_back({&k, 2027y / January / 29, false});  // a fifth Friday
                break;
            case Rule::EveryTwoWeeks:
            case Rule::Weekly:
                samples.push_back({&k, 2027y / January / 6, true});
                break;
            case Rule::LastWeekday: {
                const weekday_last last{weekday{static_cast<unsigned>(k.weekday)}};
                samples.push_back({&k, year_month_day{2027y / January / last}, true});
                samples.push_back({&k, 2027y / January / 13, false});  // never a last weekday
                break;
            }
        }
    }
    return samples;
}

double serial_of(const year_month_day& d) {
    return DATE2SER(static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()),
                    static_cast<int>(d.year()));
}

std::string iso(double serial) {
    const DateTexts t = SER2DATE(serial, DATEFMT_US);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::string described(const Sample& s) { return s.kind->code + " " + iso(serial_of(s.date)); }

Reminder reminder_of(const Sample& s, int minutes, const std::string& note1) {
    Reminder rem;
    rem.date = serial_of(s.date);
    rem.kind = s.kind->code;
    rem.status = "ON";
    rem.note1 = note1;
    rem.timeFraction = static_cast<float>(minutes) / 1440.0f;
    rem.timeText = time_text(rem.timeFraction, 12);
    rem.warnMinutes = static_cast<std::int16_t>(minutes > 0 ? WARNING : 0);
    return rem;
}

std::string exported_calendar(const Reminder& rem) {
    std::vector<ComponentPtr> events;
    events.push_back(reminder_event(rem, reminder_uid(rem), TODAY, 0));
    return calendar_text(events);
}

// The calendar's RRULE value, "" when it has none (export's lines are short: never folded).
std::string rrule_of(const std::string& calendar) {
    const std::size_t at = calendar.find("\r\nRRULE:");
    if (at == std::string::npos) return "";
    const std::size_t from = at + 8;
    return calendar.substr(from, calendar.find("\r\n", from) - from);
}

// The row's form with its placeholders filled in by the week of the month (days 1-28 here)
// and the weekday, as std::chrono counts them.
std::string expected_rrule(const Sample& s) {
    const Kind& k = *s.kind;
    std::string form = k.rrule;
    if (!k.leapDayRrule.empty() && s.date.month() == February && s.date.day() == 29d)
        form = k.leapDayRrule;
    const std::string week = std::to_string((static_cast<unsigned>(s.date.day()) - 1) / 7 + 1);
    const std::string day = WEEKDAYS[weekday{sys_days{s.date}}.c_encoding()].code;
    for (const auto& [placeholder, value] : {std::pair{"{n}", week}, std::pair{"{DD}", day}})
        if (const std::size_t at = form.find(placeholder); at != std::string::npos)
            form.replace(at, std::string(placeholder).size(), value);
    return form;
}

TEST(KindTable, EveryRowGoesOutAsItsRruleAndComesBackTheSameReminder) {
    test::berlin_time();
    for (const Sample& s : samples_of_every_row()) {
        for (int minutes : {0, MINUTES}) {
            const Reminder rem = reminder_of(s, minutes, "a reminder");
            SCOPED_TRACE(described(s) + " " + rem.timeText);
            const std::string text = exported_calendar(rem);
            if (s.onRule) {
                EXPECT_EQ(rrule_of(text), expected_rrule(s));
            }
            const ParsedCalendar cal = parse_calendar(text, "kind.ics");
            ASSERT_EQ(cal.events().size(), 1u);
            const EventImport in = event_reminder(cal, cal.events().front(), Config{}, TODAY);
            EXPECT_EQ(in.how, ImportHow::Exact) << in.reason;
            EXPECT_EQ(in.rem, rem);
        }
    }
}

TEST(KindTable, EveryRowsRuleIsDateutilsExpansionOfTheExportedEventAndKeepsItsUid) {
    // Three years from the first sample, each sample's own event in a folder of its own
    // .ics files, expanded by python-dateutil through the exactness test's script.
    const year_month_day first = 2027y / January / 1;
    const int days = 3 * 365 + 1;
    const double end = serial_of(first) + days;
    const std::vector<Sample> samples = samples_of_every_row();
    TempDir dir("memora-kind-table");
    std::map<std::string, std::vector<std::string>> memora;  // by SUMMARY: date|time
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::string title = "sample " + std::to_string(i) + " " + described(samples[i]);
        Reminder rem = reminder_of(samples[i], MINUTES, title);
        std::ofstream(dir.path / ("sample-" + std::to_string(i) + ".ics"), std::ios::binary)
            << exported_calendar(rem);
        // memora's dates: the reminder's own, then each date its rule moves it on to the day
        // after; the UID, made of the rule's phase, stays the same all along.
        const std::string uid = reminder_uid(rem);
        std::vector<std::string>& dates = memora[title];
        std::string uidChangedOn;
        for (double date = rem.date; date < end; date = next_date(date + 1, rem)) {
            rem.date = date;
            dates.push_back(iso(date) + "|09:30");
            if (uidChangedOn.empty() && reminder_uid(rem) != uid) uidChangedOn = iso(date);
            if (!is_repeating_kind(rem.kind)) break;
        }
        EXPECT_EQ(uidChangedOn, "") << title << ": its UID changes there";
    }

    const std::string command = "/usr/bin/python3 " MEMORA_SOURCE_DIR
                                "/tests/ical/export_support/dateutil_dates.py " +
                                dir.path.string() + " 2027-01-01 " + std::to_string(days);
    std::FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::map<std::string, std::vector<std::string>> dateutil;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        // YYYY-MM-DD|HH:MM|SUMMARY|ALARM
        const std::string text = line;
        const std::size_t title = text.find('|', 11) + 1, alarm = text.rfind('|');
        dateutil[text.substr(title, alarm - title)].push_back(text.substr(0, 16));
    }
    ASSERT_EQ(::pclose(out), 0) << command;
    for (const auto& [title, dates] : memora) EXPECT_EQ(dateutil[title], dates) << title;
}

}  // namespace
}  // namespace ical
}  // namespace memora
