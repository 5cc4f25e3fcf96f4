// Reminders as vdir items and back.
#include "sync/item.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "ical/data_dir.h"
#include "ical/event_in.h"
#include "ical/event_out.h"
#include "ical/series.h"
#include "model/calendar.h"
#include "model/schedule.h"
#include "model/times.h"
#include "sync/event_merge.h"

namespace memora::ical {

namespace {

icalproperty* x_property(icalcomponent* event, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* x = icalproperty_get_x_name(p);
        if (x && strcasecmp(x, name) == 0) return p;
    }
    return nullptr;
}

// The day serial of a DATE value ("20261228"), or 0.
double serial_of(const char* value) {
    if (!value) return 0;
    const icaltimetype t = icaltime_from_string(value);
    if (icaltime_is_null_time(t)) return 0;
    return date_serial(t.month, t.day, t.year).value_or(0);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

bool is_synced(const Reminder& rem) { return rem.date >= 1 && rem.warnMinutes < PASTMARK; }

Fingerprint fingerprint_of(const Reminder& rem) {
    // Compared in the form an item gives back, so a reminder and its own item always
    // match: the more-detail marker exactly when note 2 is there (the import sets it so),
    // and a warning only where it can ring (a reminder with a time; the export drops it
    // otherwise).
    Reminder seen = rem;
    seen.note1 = without_more_mark(seen.note1);
    if (!seen.note2.empty()) seen.note1 += MOREMARK;
    const bool timed = minute_of_day(rem.timeFraction) > 0;
    const int warning = timed && rem.warnMinutes > 0 ? rem.warnMinutes : 0;
    Fingerprint fp;
    fp.key = reminder_uid(seen);
    // The identity holds kind, rule phase, time and notes; the warning is all it leaves.
    fp.hash = fnv1a(fp.key + "|" + std::to_string(warning));
    fp.td = rem.status == "TD" ? rem.date : 0;
    fp.date = rem.date;
    fp.one_time = !is_repeating_kind(rem.kind);
    fp.what = fnv1a(seen.kind + "|" + seen.note1 + "|" + seen.note2 + "|" + seen.note3);
    Reminder timeless = seen;  // the identity of its dates and time alone
    timeless.note1 = timeless.note2 = timeless.note3 = "";
    fp.when = fnv1a(reminder_uid(timeless));
    return fp;
}

namespace {

ComponentPtr item_event(const Reminder& rem, const std::string& uid, double today,
                        std::time_t stamp) {
    ComponentPtr event;
    if (is_exported(rem)) {
        event = reminder_event(rem, uid, today, stamp);
    } else {
        // A hidden one-time reminder: its event, cancelled, with the date it hides.
        Reminder on = rem;
        on.status = "ON";
        event = reminder_event(on, uid, today, stamp);
        if (!event) throw Failure{"internal: reminder " + uid + " has no event"};
        icalcomponent_add_property(event.get(), icalproperty_new_status(ICAL_STATUS_CANCELLED));
        icalproperty* p = icalproperty_new_x(icaltime_as_ical_string(ical_date(rem.date, -1)));
        icalproperty_set_x_name(p, HIDDEN_PROPERTY);
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(event.get(), p);
    }
    if (!event) throw Failure{"internal: reminder " + uid + " has no event"};
    return event;
}

// The properties memora's reminder decides; an old item's own value of them goes.
bool owned_by_memora(icalproperty* p) {
    switch (icalproperty_isa(p)) {
        case ICAL_UID_PROPERTY:
        case ICAL_DTSTAMP_PROPERTY:
        case ICAL_DTSTART_PROPERTY:
        case ICAL_DTEND_PROPERTY:
        case ICAL_DUE_PROPERTY:
        case ICAL_DURATION_PROPERTY:
        case ICAL_RRULE_PROPERTY:
        case ICAL_RDATE_PROPERTY:
        case ICAL_EXDATE_PROPERTY:
        case ICAL_EXRULE_PROPERTY:
        case ICAL_SUMMARY_PROPERTY:
        case ICAL_DESCRIPTION_PROPERTY:
        case ICAL_STATUS_PROPERTY:
        case ICAL_LASTMODIFIED_PROPERTY:
        case ICAL_SEQUENCE_PROPERTY:
            return true;
        case ICAL_X_PROPERTY: {
            const char* x = icalproperty_get_x_name(p);
            return x && strcasecmp(x, HIDDEN_PROPERTY) == 0;
        }
        default:
            return false;
    }
}

}  // namespace

std::string item_text(const Reminder& rem, const std::string& uid, double today,
                      std::time_t stamp) {
    const ComponentPtr events[] = {item_event(rem, uid, today, stamp)};
    return calendar_text(events);
}

std::string item_text_over(const std::string& old_text, const Reminder& rem, const std::string& uid,
                           const Config& cfg, double today, std::time_t stamp) {
    ComponentPtr event = item_event(rem, uid, today, stamp);
    try {
        ParsedCalendar old = parse_calendar(old_text, "item");
        icalcomponent* master = item_event_of(old, ICAL_VEVENT_COMPONENT);
        const ItemImport was = read_item(old_text, "item", cfg, today);
        if (master && was.rem.date >= 1 &&
            icalcomponent_isa(old.root.get()) == ICAL_VCALENDAR_COMPONENT) {
            merge_reminder(master, event.get(), was.rem, rem, stamp);
            std::string text = component_text(old.root.get());
            // It must read back as the reminder it stands for; otherwise it is written
            // from the reminder (below), which always does.
            const ItemImport back = read_item(text, "item", cfg, today);
            if (back.usable && back.fp == fingerprint_of(rem)) return text;
        }
    } catch (const Failure&) {
    }
    try {
        const ParsedCalendar old = parse_calendar(old_text, "item");
        for (icalcomponent* was : old.events()) {
            if (icalcomponent_isa(was) != ICAL_VEVENT_COMPONENT ||
                icalcomponent_get_first_property(was, ICAL_RECURRENCEID_PROPERTY))
                continue;
            for (icalproperty* p = icalcomponent_get_first_property(was, ICAL_ANY_PROPERTY); p;
                 p = icalcomponent_get_next_property(was, ICAL_ANY_PROPERTY))
                if (!owned_by_memora(p))
                    icalcomponent_add_property(event.get(), icalproperty_new_clone(p));
            // Calendar programs take a higher sequence number for a changed event.
            if (icalproperty* seq = icalcomponent_get_first_property(was, ICAL_SEQUENCE_PROPERTY))
                icalcomponent_add_property(
                    event.get(), icalproperty_new_sequence(icalproperty_get_sequence(seq) + 1));
            break;
        }
    } catch (const Failure&) {
        // An old item that no longer reads is simply replaced.
    }
    const ComponentPtr events[] = {std::move(event)};
    return calendar_text(events);
}

ItemImport read_item(const std::string& text, const std::string& href, const Config& cfg,
                     double today) {
    ItemImport out;
    ParsedCalendar cal;
    try {
        cal = parse_calendar(text, href);
    } catch (const Failure& f) {
        out.why = f.message;
        return out;
    }
    icalcomponent* master = item_event_of(cal);
    if (!master) {
        out.why = "no event or to-do in it";
        return out;
    }
    const char* uid = icalcomponent_get_uid(master);
    out.uid = uid ? uid : "";
    // Our own mark of a temporary delete; a cancelled status beside it is ours too.
    double hidden = 0;
    if (icalproperty* p = x_property(master, HIDDEN_PROPERTY)) {
        hidden = serial_of(icalproperty_get_value_as_string(p));
        if (icalproperty* s = icalcomponent_get_first_property(master, ICAL_STATUS_PROPERTY)) {
            icalcomponent_remove_property(master, s);
            icalproperty_free(s);
        }
    }
    const EventImport imp = event_reminder(cal, master, cfg, today);
    if (imp.how == ImportHow::Skipped) {
        out.why = imp.reason.empty() ? "nothing memora can hold" : imp.reason;
        return out;
    }
    out.rem = imp.rem;
    // Alarms memora does not hold are no loss here: a rewrite keeps them in the item.
    out.foreign = imp.how == ImportHow::NextOccurrence ||
                  imp.remarks.size() > static_cast<std::size_t>(imp.alarms_left_out);
    std::vector<std::string> said;
    if (!imp.reason.empty()) said.push_back(imp.reason);
    for (const std::string& r : imp.remarks) said.push_back(r);
    out.why = joined(said);
    if (hidden >= today && imp.how == ImportHow::Exact) {
        out.rem.status = "TD";
        out.rem.date = hidden;
    }
    if (!is_repeating_kind(out.rem.kind) && out.rem.date < today) {
        out.why = "its date has passed";
        return out;
    }
    out.usable = true;
    out.fp = fingerprint_of(out.rem);
    return out;
}

}  // namespace memora::ical
