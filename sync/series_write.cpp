// Erased and edited occurrences written into their series.
#include "sync/series_write.h"

#include <strings.h>

#include <vector>

#include "ical/data_dir.h"
#include "ical/event_in.h"
#include "ical/event_out.h"
#include "ical/recurrence_in.h"
#include "ical/series.h"
#include "model/schedule.h"
#include "sync/event_merge.h"
#include "sync/item.h"

namespace memora::ical {

namespace {

icalproperty* first(icalcomponent* c, icalproperty_kind kind) {
    return icalcomponent_get_first_property(c, kind);
}

void remove_all(icalcomponent* c, icalproperty_kind kind) {
    while (icalproperty* p = first(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

double local_day(icalcomponent* event, icalproperty* p, icaltimetype t) {
    return window_serial(to_local(t, property_zone(event, p))).value_or(0);
}

// A date-time property with the value `t` and the zone parameter of `like`.
icalproperty* time_like(icalproperty* p, icaltimetype t, icalproperty* like) {
    icalproperty_set_value(p, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
    if (icalparameter* tz = icalproperty_get_first_parameter(like, ICAL_TZID_PARAMETER))
        icalproperty_add_parameter(p, icalparameter_new_clone(tz));
    if (t.is_date) icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    return p;
}

// The occurrence memora held: a changed one that starts that day, or else the series'
// own occurrence that day (not changed, not left out). Its start as the series names it
// (the RECURRENCE-ID a change of it carries), and the changed occurrence if it is one.
struct Held {
    icaltimetype start{};
    icalcomponent* changed = nullptr;
};

std::optional<Held> held_occurrence(const ParsedCalendar& cal, icalcomponent* master, double day) {
    const std::vector<icalcomponent*> changed = series_overrides(cal, master);
    for (icalcomponent* c : changed) {
        icalproperty* start = first(c, ICAL_DTSTART_PROPERTY);
        if (!start || icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED) continue;
        if (local_day(c, start, icalproperty_get_dtstart(start)) == day)
            return Held{icalproperty_get_recurrenceid(first(c, ICAL_RECURRENCEID_PROPERTY)), c};
    }
    icalproperty* start = first(master, ICAL_DTSTART_PROPERTY);
    if (!start) return std::nullopt;
    std::string none;
    const auto t = next_occurrence(master, icalproperty_get_dtstart(start),
                                   property_zone(master, start), day, none);
    if (!t || local_day(master, start, *t) != day) return std::nullopt;
    for (icalcomponent* c : changed)
        if (icaltime_compare(icalproperty_get_recurrenceid(first(c, ICAL_RECURRENCEID_PROPERTY)),
                             *t) == 0)
            return std::nullopt;  // moved away (or cancelled): memora held no such thing
    return Held{*t, nullptr};
}

// A new changed occurrence of the series: its own copy of the series' event at the held
// start, its end as far after it as the series' is after its start.
icalcomponent* new_occurrence(icalcomponent* master, icaltimetype start) {
    icalcomponent* ev = icalcomponent_new_clone(master);
    for (icalproperty_kind k : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
                                ICAL_EXRULE_PROPERTY, ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY})
        remove_all(ev, k);
    for (icalproperty* p = first(ev, ICAL_X_PROPERTY); p;) {
        icalproperty* next = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY);
        const char* x = icalproperty_get_x_name(p);
        if (x && strcasecmp(x, HIDDEN_PROPERTY) == 0) {
            icalcomponent_remove_property(ev, p);
            icalproperty_free(p);
        }
        p = next;
    }
    icalproperty* series_start = first(master, ICAL_DTSTART_PROPERTY);
    icalcomponent_add_property(
        ev, time_like(icalproperty_new_recurrenceid(start), start, series_start));
    icalcomponent_add_property(ev, time_like(icalproperty_new_dtstart(start), start, series_start));
    if (icalproperty* end = first(master, ICAL_DTEND_PROPERTY)) {
        const icaltimetype s0 = icalproperty_get_dtstart(series_start);
        const icaltimetype e0 = icalproperty_get_dtend(end);
        icaltimezone* sz = property_zone(master, series_start);
        icaltimezone* ez = property_zone(master, end);
        const icaldurationtype length = icaldurationtype_from_int(static_cast<int>(
            icaltime_as_timet_with_zone(e0, ez) - icaltime_as_timet_with_zone(s0, sz)));
        icaltimetype e1 = icaltime_add(start, length);
        e1.is_date = start.is_date;
        icalcomponent_add_property(ev, time_like(icalproperty_new_dtend(e1), e1, series_start));
    }
    return ev;
}

void touch(icalcomponent* ev, std::time_t stamp) {
    remove_all(ev, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                       stamp, 0, icaltimezone_get_utc_timezone())));
    if (icalproperty* seq = first(ev, ICAL_SEQUENCE_PROPERTY))
        icalproperty_set_sequence(seq, icalproperty_get_sequence(seq) + 1);
}

}  // namespace

std::optional<SeriesChange> change_occurrence(const std::string& text, double held_date,
                                              const Reminder* now, const std::string& href,
                                              const Config& cfg, double today, std::time_t stamp) {
    if (now && is_repeating_kind(now->kind)) return std::nullopt;
    try {
        ParsedCalendar cal = parse_calendar(text, href);
        icalcomponent* root = cal.root.get();
        if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) return std::nullopt;
        icalcomponent* master = item_event_of(cal, ICAL_VEVENT_COMPONENT);
        if (!master || (!first(master, ICAL_RRULE_PROPERTY) && !first(master, ICAL_RDATE_PROPERTY)))
            return std::nullopt;
        const auto held = held_occurrence(cal, master, held_date);
        if (!held) return std::nullopt;

        if (!now) {
            // Erased: the series leaves the start out; a change of it goes.
            if (held->changed) {
                icalcomponent_remove_component(root, held->changed);
                icalcomponent_free(held->changed);
            }
            icalcomponent_add_property(master,
                                       time_like(icalproperty_new_exdate(held->start), held->start,
                                                 first(master, ICAL_DTSTART_PROPERTY)));
            touch(master, stamp);
        } else {
            // Edited: what memora read of that occurrence is what the user changed.
            const ItemImport was = read_item(text, href, cfg, held_date);
            if (!was.usable || was.rem.date != held_date) return std::nullopt;
            icalcomponent* ev = held->changed;
            if (!ev) {
                ev = new_occurrence(master, held->start);
                icalcomponent_add_component(root, ev);
            }
            const char* uid = icalcomponent_get_uid(master);
            const ComponentPtr fresh = reminder_event(*now, uid ? uid : "", today, stamp);
            if (!fresh) return std::nullopt;
            merge_reminder(ev, fresh.get(), was.rem, *now, stamp);
        }
        SeriesChange out;
        out.text = component_text(root);
        out.reads = read_item(out.text, href, cfg, today);
        return out;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

}  // namespace memora::ical
