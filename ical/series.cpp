// Series with changed occurrences: the occurrence that comes next.
#include "ical/series.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "ical/recurrence_in.h"
#include "model/kinds.h"

namespace memora::ical {

namespace {

// event_reminder calls series_import first; the copies read here must get their own
// plain reading, not this one again.
thread_local int reading_copy = 0;

struct CopyReading {
    CopyReading() { ++reading_copy; }
    ~CopyReading() { --reading_copy; }
};

icalproperty* recurrence_id(icalcomponent* c) {
    return icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
}

// The local day serial of a date or date-time property of `event`, or 0.
double local_day(icalcomponent* event, icalproperty* p, icaltimetype t) {
    if (!p || icaltime_is_null_time(t)) return 0;
    return window_serial(to_local(t, property_zone(event, p))).value_or(0);
}

// A copy of `event` read by event_reminder inside the event's own calendar (where its
// TZIDs find their VTIMEZONEs), then taken out again.
EventImport read_copy(const ParsedCalendar& cal, icalcomponent* parent, icalcomponent* copy,
                      const Config& cfg, double today) {
    CopyReading guard;
    icalcomponent_add_component(parent, copy);
    EventImport out = event_reminder(cal, copy, cfg, today);
    icalcomponent_remove_component(parent, copy);
    icalcomponent_free(copy);
    return out;
}

// A changed occurrence as an event of its own: what it leaves out of the texts, the
// series says.
icalcomponent* occurrence_event(icalcomponent* master, icalcomponent* occurrence) {
    icalcomponent* copy = icalcomponent_new_clone(occurrence);
    for (icalproperty_kind k : {ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY})
        if (!icalcomponent_get_first_property(copy, k))
            if (icalproperty* p = icalcomponent_get_first_property(master, k))
                icalcomponent_add_property(copy, icalproperty_new_clone(p));
    if (icalproperty* rid = recurrence_id(copy)) {
        icalcomponent_remove_property(copy, rid);
        icalproperty_free(rid);
    }
    return copy;
}

// The series' event with every changed occurrence's original start left out, so that its
// own occurrences are only those that still take place as the series has them.
icalcomponent* series_without(icalcomponent* master, const std::vector<icalcomponent*>& changed) {
    icalcomponent* copy = icalcomponent_new_clone(master);
    for (icalcomponent* c : changed) {
        icalproperty* rid = recurrence_id(c);
        icalproperty* ex = icalproperty_new_exdate(icalproperty_get_recurrenceid(rid));
        if (icalparameter* tz = icalproperty_get_first_parameter(rid, ICAL_TZID_PARAMETER))
            icalproperty_add_parameter(ex, icalparameter_new_clone(tz));
        if (icalproperty_get_recurrenceid(rid).is_date)
            icalproperty_add_parameter(ex, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(copy, ex);
    }
    return copy;
}

long long order_of(const EventImport& e) {
    return static_cast<long long>(e.rem.date) * 1440 +
           static_cast<long long>(e.rem.timeFraction * 1440.0f + 0.5f);
}

}  // namespace

// The calendar's events with a UID, by UID, in file order: made once per calendar, since
// every event of an import asks.
struct SeriesIndex {
    std::unordered_map<std::string, std::vector<icalcomponent*>> by_uid;
};

namespace {

const std::vector<icalcomponent*>& same_uid(const ParsedCalendar& cal, icalcomponent* event) {
    static const std::vector<icalcomponent*> none;
    if (!cal.series) {
        auto index = std::make_shared<SeriesIndex>();
        for (icalcomponent* e : cal.events())
            if (const char* uid = icalcomponent_get_uid(e)) index->by_uid[uid].push_back(e);
        cal.series = std::move(index);
    }
    const char* uid = icalcomponent_get_uid(event);
    if (!uid) return none;
    const auto it = cal.series->by_uid.find(uid);
    return it == cal.series->by_uid.end() ? none : it->second;
}

}  // namespace

std::vector<icalcomponent*> series_overrides(const ParsedCalendar& cal, icalcomponent* master) {
    std::vector<icalcomponent*> out;
    if (recurrence_id(master)) return out;
    for (icalcomponent* e : same_uid(cal, master))
        if (e != master && recurrence_id(e) && icalcomponent_isa(e) == icalcomponent_isa(master))
            out.push_back(e);
    return out;
}

icalcomponent* series_master(const ParsedCalendar& cal, icalcomponent* occurrence) {
    if (!recurrence_id(occurrence)) return nullptr;
    for (icalcomponent* e : same_uid(cal, occurrence))
        if (e != occurrence && !recurrence_id(e)) return e;
    return nullptr;
}

icalcomponent* item_event_of(const ParsedCalendar& cal, icalcomponent_kind kind) {
    for (icalcomponent* e : cal.events())
        if ((kind == ICAL_ANY_COMPONENT || icalcomponent_isa(e) == kind) && !recurrence_id(e))
            return e;
    return nullptr;
}

icaltimezone* property_zone(icalcomponent* event, icalproperty* p) {
    icalvalue* v = icalproperty_get_value(p);
    if (!v || (icalvalue_isa(v) != ICAL_DATETIME_VALUE && icalvalue_isa(v) != ICAL_DATE_VALUE))
        return nullptr;
    const icaltimetype t = icalvalue_get_datetime(v);
    if (t.is_date) return nullptr;
    if (icaltime_is_utc(t)) return icaltimezone_get_utc_timezone();
    icalparameter* param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    const char* tzid = param ? icalparameter_get_tzid(param) : nullptr;
    if (!tzid) return nullptr;
    for (icalcomponent* c = icalcomponent_get_parent(event); c; c = icalcomponent_get_parent(c)) {
        if (icalcomponent_isa(c) != ICAL_VCALENDAR_COMPONENT) continue;
        if (icaltimezone* z = icalcomponent_get_timezone(c, tzid)) return z;
        break;
    }
    if (icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return z;
    for (const char* at = tzid; at && *at; at = std::strchr(at + 1, '/'))
        if (icaltimezone* z = icaltimezone_get_builtin_timezone(*at == '/' ? at + 1 : at)) return z;
    return nullptr;
}

std::optional<EventImport> series_import(const ParsedCalendar& cal, icalcomponent* event,
                                         const Config& cfg, double today) {
    if (reading_copy > 0) return std::nullopt;
    if (recurrence_id(event)) {
        if (!series_master(cal, event)) return std::nullopt;  // a lone occurrence: an event
        EventImport held;
        held.how = ImportHow::Skipped;
        held.line = cal.line_of(event);
        const char* summary = icalcomponent_get_summary(event);
        held.summary = summary ? summary : "";
        held.reason = "a changed occurrence, taken with its series";
        return held;
    }
    if (!icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) &&
        !icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY))
        return std::nullopt;  // no series
    const std::vector<icalcomponent*> changed = series_overrides(cal, event);
    // Only what is to come counts: occurrences changed in the past change nothing.
    bool matters = false;
    for (icalcomponent* c : changed) {
        icalproperty* rid = recurrence_id(c);
        icalproperty* start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (local_day(c, rid, icalproperty_get_recurrenceid(rid)) >= today ||
            (start && local_day(c, start, icalproperty_get_dtstart(start)) >= today))
            matters = true;
    }
    icalcomponent* parent = icalcomponent_get_parent(event);
    if (!matters || !parent) return std::nullopt;

    EventImport own;
    {
        CopyReading guard;
        own = event_reminder(cal, event, cfg, today);
    }
    // The series' own occurrences, and each changed one to come, as events; the first wins.
    EventImport next = read_copy(cal, parent, series_without(event, changed), cfg, today);
    for (icalcomponent* c : changed) {
        if (icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED) continue;
        EventImport moved = read_copy(cal, parent, occurrence_event(event, c), cfg, today);
        if (moved.how == ImportHow::Skipped) continue;
        if (next.how == ImportHow::Skipped || order_of(moved) < order_of(next))
            next = std::move(moved);
    }
    next.line = own.line;
    next.uid = own.uid;
    if (next.how == ImportHow::Skipped) {
        next.summary = own.summary;
        next.reason = "changed or cancelled occurrences leave none to come";
        return next;
    }
    next.how = ImportHow::NextOccurrence;
    next.rem.kind = ONE_TIME_CODE;
    next.reason = "changed or cancelled occurrences";
    if (own.how == ImportHow::NextOccurrence && !own.reason.empty())
        next.reason = own.reason + ", " + next.reason;
    return next;
}

}  // namespace memora::ical
