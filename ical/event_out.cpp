// Reminders as VEVENTs: the UID, the dates and RRULE of each kind, and the calendar text.
#include "ical/event_out.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>

#include "ical/hash.h"
#include "ical/text.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/schedule.h"
#include "model/times.h"

namespace memora::ical {

namespace {

constexpr const char* PRODID = "-//Memora//memora-ical//EN";

long long whole(double serial) { return static_cast<long long>(std::floor(serial)); }

// The reminder's minute of the day, or -1 for a reminder without a time.
int event_minute(const Reminder& rem) {
    const int m = minute_of_day(rem.timeFraction);
    return m > 0 ? m : -1;
}

bool is_one_time(const Reminder& rem) { return !is_repeating_kind(rem.kind); }

// Week of the month as the monthly rule keeps it: the fifth week is the fourth.
int monthly_week(double serial) {
    return std::min(WEEKOFMONTH(SER2DATE(serial, DATEFMT_US).day), 4);
}

// Whether `date` is a date of the kind's rule when the rule starts there. Weekly, every
// two weeks and annual rules start on any date; the monthly rule not in a fifth week, and
// the last-weekday rule only on that weekday's last date in the month.
bool on_rule(const Kind& kind, double date) {
    if (kind.rule == Rule::Monthly) return WEEKOFMONTH(SER2DATE(date, DATEFMT_US).day) <= 4;
    if (kind.rule == Rule::LastWeekday) return LASTWKDAY(date, kind.code) == date;
    return true;
}

// The phase of the reminder's rule: what every date of its chain has in common.
long long rule_phase(const Reminder& rem) {
    const Kind* kind = find_kind(rem.kind);
    switch (kind ? kind->phase : Phase::Date) {
        case Phase::Date:
            break;
        case Phase::Weekday:
            return weekday_of(rem.date);
        case Phase::DayOfFortnight:
            return ((whole(rem.date) % 14) + 14) % 14;
        case Phase::MonthAndDay: {
            const DateTexts t = SER2DATE(rem.date, DATEFMT_US);
            return t.month * 100 + t.day;
        }
        case Phase::WeekAndWeekday:
            return monthly_week(rem.date) * 10 + weekday_of(rem.date);
        case Phase::None:
            return 0;
    }
    return whole(rem.date);
}

// The form with `placeholder` replaced by `value`, where it stands.
std::string filled_in(std::string form, const std::string& placeholder, const std::string& value) {
    const std::size_t at = form.find(placeholder);
    if (at != std::string::npos) form.replace(at, placeholder.size(), value);
    return form;
}

// Hashes one field into h, its length first, so no two field lists hash the same bytes.
void hash_field(std::uint64_t& h, const std::string& s) {
    h = fnv1a(std::to_string(s.size()) + ":", h);
    h = fnv1a(s, h);
}

}  // namespace

icaltimetype ical_date(double serial, int minute) {
    const DateTexts t = SER2DATE(serial, DATEFMT_US);
    icaltimetype v = icaltime_null_time();
    v.year = t.year;
    v.month = t.month;
    v.day = t.day;
    if (minute < 0) {
        v.is_date = 1;
    } else {
        v.hour = minute / 60;
        v.minute = minute % 60;
    }
    return v;  // no zone: a floating local time, as memora's times are
}

namespace {

std::string summary_text(const Reminder& rem) {
    // The marker only says that note 2 holds more; the calendar shows note 2 itself.
    return cp437_to_utf8(rem.note2.empty() ? rem.note1 : without_more_mark(rem.note1));
}

// Notes 2 and 3 a line each; note 3's line also when note 2 is empty, so the two can be
// told apart again.
std::string description_text(const Reminder& rem) {
    std::string text = cp437_to_utf8(rem.note2);
    if (!rem.note3.empty()) text += "\n" + cp437_to_utf8(rem.note3);
    return text;
}

// The alarm memora rings: a time, and a warning above 0 that is no past-occurrence mark.
ComponentPtr display_alarm(int minutes, const std::string& text) {
    ComponentPtr alarm{icalcomponent_new_valarm()};
    icalcomponent_add_property(alarm.get(), icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.is_neg = 1;
    trigger.duration.minutes = static_cast<unsigned int>(minutes);  // -PTnM, as entered
    icalcomponent_add_property(alarm.get(), icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm.get(), icalproperty_new_description(text.c_str()));
    return alarm;
}

// A continuation line starts with one blank; nothing else in a calendar text does.
std::string unfolded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\r\n ") == 0 || text.compare(i, 3, "\r\n\t") == 0) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Folds every line at 75 octets (RFC 5545 3.1), CR LF and a blank before each
// continuation, and never inside a UTF-8 sequence.
std::string folded(std::string_view text) {
    constexpr std::size_t LIMIT = 75;
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        std::size_t room = LIMIT;
        while (line.size() > room) {
            std::size_t cut = room;
            while (cut > 1 && is_continuation_byte(line[cut])) --cut;
            out.append(line.substr(0, cut));
            out += "\r\n ";
            line.remove_prefix(cut);
            room = LIMIT - 1;  // the blank takes one octet of the continuation
        }
        out.append(line);
        out += "\r\n";
        pos = end + 2;
    }
    return out;
}

}  // namespace

std::string reminder_uid(const Reminder& rem) {
    std::uint64_t h = FNV1A_OFFSET;
    hash_field(h, rem.kind);
    hash_field(h, std::to_string(rule_phase(rem)));
    hash_field(h, std::to_string(event_minute(rem)));
    hash_field(h, rem.note1);
    hash_field(h, rem.note2);
    hash_field(h, rem.note3);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(UID_PREFIX) + hex;
}

bool is_exported(const Reminder& rem) {
    if (rem.date < 1 || rem.warnMinutes >= PASTMARK) return false;
    return !(rem.status == "TD" && is_one_time(rem));
}

EventDates event_dates(const Reminder& rem, double today) {
    EventDates d;
    double first = rem.date;
    if (rem.status == "TD" && !is_one_time(rem)) {
        d.hidden = rem.date;
        first = next_date(std::max(rem.date + 1, today), rem);
    }
    d.start = first;
    if (!is_one_time(rem) && !on_rule(*find_kind(rem.kind), first)) {
        // The update pass of the day after moves it onto the rule.
        Reminder moved = rem;
        moved.date = first;
        d.start = next_date(first + 1, moved);
        d.first = first;
    }
    return d;
}

std::string kind_rrule(const std::string& code, double start) {
    const Kind* kind = find_kind(code);
    if (!kind) return "";
    const DateTexts t = SER2DATE(start, DATEFMT_US);
    // memora moves 29 February on four years at a time.
    if (!kind->leapDayRrule.empty() && t.month == 2 && t.day == 29) return kind->leapDayRrule;
    const std::string form = filled_in(kind->rrule, "{n}", std::to_string(monthly_week(start)));
    return filled_in(form, "{DD}", WEEKDAYS[weekday_of(start)].code);
}

ComponentPtr reminder_event(const Reminder& rem, const std::string& uid, double today,
                            std::time_t stamp) {
    if (!is_exported(rem)) return nullptr;
    const EventDates dates = event_dates(rem, today);
    const int minute = event_minute(rem);
    const std::string summary = summary_text(rem);
    const std::string description = description_text(rem);

    ComponentPtr event{icalcomponent_new_vevent()};
    icalcomponent* ev = event.get();
    icalcomponent_add_property(ev, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                       stamp, 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(ical_date(dates.start, minute)));
    // A reminder is a day or a moment. RFC 5545 gives a DTSTART without an end just that,
    // but khal and others take an hour for a timed one (a reminder at 23:30 then shows on
    // the next day too), so the duration is written out.
    icaldurationtype length = icaldurationtype_null_duration();
    if (minute < 0) length.days = 1;
    icalcomponent_add_property(ev, icalproperty_new_duration(length));
    const std::string rule = kind_rrule(rem.kind, dates.start);
    if (!rule.empty())
        icalcomponent_add_property(
            ev, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.c_str())));
    if (dates.first) {
        icaldatetimeperiodtype rdate{};
        rdate.time = ical_date(*dates.first, minute);
        rdate.period = icalperiodtype_null_period();
        icalproperty* p = icalproperty_new_rdate(rdate);
        if (minute < 0) icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(ev, p);
    }
    icalcomponent_add_property(ev, icalproperty_new_summary(summary.c_str()));
    if (!description.empty())
        icalcomponent_add_property(ev, icalproperty_new_description(description.c_str()));
    if (dates.hidden) {
        // Calendars ignore it; memora-ical reads back which date the reminder hides.
        icalproperty* p = icalproperty_new_x(icaltime_as_ical_string(ical_date(*dates.hidden, -1)));
        icalproperty_set_x_name(p, HIDDEN_PROPERTY);
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(ev, p);
    }
    if (minute >= 0 && rem.warnMinutes > 0)
        icalcomponent_add_component(ev, display_alarm(rem.warnMinutes, summary).release());
    return event;
}

std::vector<ExportedEvent> reminder_events(const ReminderTable& table, int count, double today,
                                           std::time_t stamp) {
    struct Entry {
        int slot;
        std::string uid;
    };
    std::vector<Entry> entries;
    for (int slot = 1; slot <= std::min(count, MAXSLOTS); ++slot)
        if (is_exported(table[slot])) entries.push_back({slot, reminder_uid(table[slot])});

    // Reminders sharing a UID, in an order of their own fields, take the suffixes.
    std::map<std::string, std::vector<int>> sharing;  // uid -> indexes into entries
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) sharing[entries[i].uid].push_back(i);
    for (auto& [uid, members] : sharing) {
        if (members.size() < 2) continue;
        std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
            const Reminder& x = table[entries[a].slot];
            const Reminder& y = table[entries[b].slot];
            return std::tie(x.date, x.timeFraction, x.warnMinutes, x.status, x.timeText) <
                   std::tie(y.date, y.timeFraction, y.warnMinutes, y.status, y.timeText);
        });
        for (std::size_t k = 1; k < members.size(); ++k)
            entries[members[k]].uid = uid + "-" + std::to_string(k + 1);
    }

    std::vector<ExportedEvent> events;
    for (const Entry& e : entries)
        events.push_back({e.slot, e.uid, reminder_event(table[e.slot], e.uid, today, stamp)});
    return events;
}

std::string calendar_text(std::span<const ComponentPtr> events) {
    ComponentPtr calendar{icalcomponent_new_vcalendar()};
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(PRODID));
    for (const ComponentPtr& event : events)
        if (event)
            icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(event.get()));
    return component_text(calendar.get());
}

std::string component_text(icalcomponent* calendar) {
    IcalString text{icalcomponent_as_ical_string_r(calendar)};
    if (!text) return {};
    // libical folds too, but a line that ends right at its limit comes out folded inside
    // its own CR LF ("...\r\r\n \n"), which no reader takes back; so its folds are undone
    // and the lines folded again here.
    return folded(unfolded(text.get()));
}

}  // namespace memora::ical
