// Writing memora's change into another program's event, part by part.
#include "sync/event_merge.h"

#include <cstring>
#include <vector>

#include "ical/event_out.h"
#include "ical/libical.h"
#include "ical/series.h"
#include "model/times.h"

namespace memora::ical {

namespace {

void remove_all(icalcomponent* c, icalproperty_kind kind) {
    for (icalproperty* p : properties(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// Every `kind` property of `from` copied into `to`, after those of `to` are removed.
void replace_all(icalcomponent* to, const icalcomponent* from, icalproperty_kind kind) {
    remove_all(to, kind);
    auto* src = const_cast<icalcomponent*>(from);
    for (icalproperty* p : properties(src, kind))
        icalcomponent_add_property(to, icalproperty_new_clone(p));
}

icalproperty* x_property(icalcomponent* c, const char* name) {
    for (icalproperty* p : properties(c, ICAL_X_PROPERTY)) {
        const char* x = icalproperty_get_x_name(p);
        if (x && strcasecmp(x, name) == 0) return p;
    }
    return nullptr;
}

icaltimezone* zone_of(icalcomponent* event, icalproperty* p, icaltimetype t) {
    return t.is_date ? nullptr : property_zone(event, p);
}

// The moment of a floating local date-time (memora's times are the machine's local time),
// to the minute, as memora holds its times.
std::time_t local_moment(icaltimetype t) {
    std::tm tm = broken_down(t);
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The moment of any date-time value, a floating one taken as local time.
std::time_t moment_of(icaltimetype t, icaltimezone* zone) {
    return zone ? icaltime_as_timet_with_zone(t, zone) : local_moment(t);
}

// A moment written in a zone (null: floating local time), without the zone attached, so
// the property's own TZID parameter says it.
icaltimetype in_zone(std::time_t moment, icaltimezone* zone) {
    if (zone == icaltimezone_get_utc_timezone())
        return icaltime_from_timet_with_zone(moment, 0, zone);
    icaltimetype t;
    if (zone) {
        t = icaltime_from_timet_with_zone(moment, 0, zone);
    } else {
        std::tm tm{};
        localtime_r(&moment, &tm);
        t = icaltime_null_time();
        t.year = tm.tm_year + 1900;
        t.month = tm.tm_mon + 1;
        t.day = tm.tm_mday;
        t.hour = tm.tm_hour;
        t.minute = tm.tm_min;
        t.second = tm.tm_sec;
    }
    t.zone = nullptr;
    return t;
}

void set_time(icalproperty* p, icaltimetype t, bool keep_tzid) {
    if (!keep_tzid || t.is_date) icalproperty_remove_parameter_by_kind(p, ICAL_TZID_PARAMETER);
    icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
    icalproperty_set_value(p, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
    if (t.is_date) icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
}

// The identity of a reminder's dates: its kind, the phase of its rule and (with_time) its
// minute of the day; notes, warning and status left out.
std::string dates_key(const Reminder& r, bool with_time) {
    Reminder d = r;
    d.note1 = d.note2 = d.note3 = "";
    if (!with_time) d.timeFraction = 0;
    return reminder_uid(d);
}

double hidden_date(const Reminder& r) { return r.status == "TD" ? r.date : 0; }

int warning_of(const Reminder& r) {
    return minute_of_day(r.timeFraction) > 0 && r.warnMinutes > 0 && r.warnMinutes < PASTMARK
               ? r.warnMinutes
               : 0;
}

std::string shown_note1(const Reminder& r) { return without_more_mark(r.note1); }

void merge_dates(icalcomponent* event, icalcomponent* fresh, const Reminder& was,
                 const Reminder& now) {
    icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalproperty* fresh_start = icalcomponent_get_first_property(fresh, ICAL_DTSTART_PROPERTY);
    if (!start || !fresh_start) {
        replace_all(event, fresh, ICAL_DTSTART_PROPERTY);
        replace_all(event, fresh, ICAL_DURATION_PROPERTY);
        remove_all(event, ICAL_DTEND_PROPERTY);
    } else {
        const icaltimetype old_start = icalproperty_get_dtstart(start);
        icaltimezone* zone = zone_of(event, start, old_start);
        const icaltimetype wanted = icalproperty_get_dtstart(fresh_start);  // floating or a date
        const std::time_t moment = wanted.is_date ? 0 : local_moment(wanted);
        const icaltimetype new_start = wanted.is_date ? wanted : in_zone(moment, zone);

        icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
        const bool same_form = old_start.is_date == wanted.is_date;
        if (same_form && end) {
            // The same length after the new start, in the end's own zone.
            const icaltimetype old_end = icalproperty_get_dtend(end);
            icaltimezone* end_zone = zone_of(event, end, old_end);
            icaltimetype new_end;
            if (wanted.is_date) {
                const int days = static_cast<int>(
                    (icaltime_as_timet(old_end) - icaltime_as_timet(old_start)) / 86400);
                new_end = wanted;
                new_end.day += days > 0 ? days : 1;
                new_end = icaltime_normalize(new_end);
                new_end.is_date = 1;
            } else {
                const std::time_t length =
                    moment_of(old_end, end_zone) - moment_of(old_start, zone);
                new_end = in_zone(moment + length, end_zone);
            }
            set_time(end, new_end, true);
        } else if (!same_form) {
            // A day became a moment or back: the length memora gives it.
            remove_all(event, ICAL_DTEND_PROPERTY);
            replace_all(event, fresh, ICAL_DURATION_PROPERTY);
        }
        set_time(start, new_start, true);
    }

    // The rule while the kind and its phase stand; memora's otherwise.
    if (dates_key(was, false) != dates_key(now, false)) {
        icalproperty* old_rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        const bool had_rule = old_rule != nullptr;
        icalrecurrencetype_weekday week_start = ICAL_NO_WEEKDAY;
        if (had_rule) week_start = icalproperty_get_rrule(old_rule).week_start;
        replace_all(event, fresh, ICAL_RRULE_PROPERTY);
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        if (rule && week_start != ICAL_NO_WEEKDAY) {
            icalrecurrencetype r = icalproperty_get_rrule(rule);
            r.week_start = week_start;
            icalproperty_set_rrule(rule, r);
        }
    }
    replace_all(event, fresh, ICAL_RDATE_PROPERTY);

    // The temporary delete's mark and status are memora's.
    if (icalproperty* hidden = x_property(event, HIDDEN_PROPERTY)) {
        icalcomponent_remove_property(event, hidden);
        icalproperty_free(hidden);
    }
    if (icalproperty* hidden = x_property(fresh, HIDDEN_PROPERTY))
        icalcomponent_add_property(event, icalproperty_new_clone(hidden));
    const bool cancelled = icalcomponent_get_status(fresh) == ICAL_STATUS_CANCELLED;
    if (cancelled || icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        replace_all(event, fresh, ICAL_STATUS_PROPERTY);
}

bool rings(icalcomponent* alarm) {
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    const icalproperty_action a = action ? icalproperty_get_action(action) : ICAL_ACTION_DISPLAY;
    return a == ICAL_ACTION_DISPLAY || a == ICAL_ACTION_AUDIO;
}

// memora's warning is the first alarm that rings (as the import reads it); it goes first,
// so the event reads back with that warning, and every other alarm stays as it was.
void merge_alarm(icalcomponent* event, icalcomponent* fresh, const Reminder& was,
                 const Reminder& now) {
    std::vector<icalcomponent*> alarms;
    for (icalcomponent* a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT))
        alarms.push_back(a);
    for (icalcomponent* a : alarms) icalcomponent_remove_component(event, a);
    icalcomponent* mine = nullptr;
    if (warning_of(was) > 0)
        for (icalcomponent* a : alarms)
            if (rings(a)) {
                mine = a;
                break;
            }
    icalcomponent* fresh_alarm = icalcomponent_get_first_component(fresh, ICAL_VALARM_COMPONENT);
    if (warning_of(now) > 0 && fresh_alarm) {
        if (mine) {
            remove_all(mine, ICAL_TRIGGER_PROPERTY);
            replace_all(mine, fresh_alarm, ICAL_TRIGGER_PROPERTY);
            icalcomponent_add_component(event, mine);
        } else {
            icalcomponent_add_component(event, icalcomponent_new_clone(fresh_alarm));
        }
    } else if (mine) {
        icalcomponent_free(mine);
    }
    for (icalcomponent* a : alarms)
        if (a != mine) icalcomponent_add_component(event, a);
}

}  // namespace

void merge_reminder(icalcomponent* event, const icalcomponent* fresh_event, const Reminder& was,
                    const Reminder& now, std::time_t stamp) {
    auto* fresh = const_cast<icalcomponent*>(fresh_event);
    if (shown_note1(was) != shown_note1(now)) replace_all(event, fresh, ICAL_SUMMARY_PROPERTY);
    if (was.note2 != now.note2 || was.note3 != now.note3)
        replace_all(event, fresh, ICAL_DESCRIPTION_PROPERTY);
    const bool dates_same =
        dates_key(was, true) == dates_key(now, true) && hidden_date(was) == hidden_date(now);
    if (!dates_same) merge_dates(event, fresh, was, now);
    if (warning_of(was) != warning_of(now)) merge_alarm(event, fresh, was, now);

    replace_all(event, fresh, ICAL_DTSTAMP_PROPERTY);
    const icaltimetype when =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    if (icalproperty* modified =
            icalcomponent_get_first_property(event, ICAL_LASTMODIFIED_PROPERTY))
        icalproperty_set_lastmodified(modified, when);
    // Calendar programs take a higher sequence number for a changed event.
    if (icalproperty* seq = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY))
        icalproperty_set_sequence(seq, icalproperty_get_sequence(seq) + 1);
}

}  // namespace memora::ical
