// A reminder as an iCalendar VEVENT (RFC 5545), and the calendar texts export writes.
// Builds on the model (the kinds' rules in model/schedule.h) and libical, which makes
// every property, escapes the texts and folds the lines.
//
// Each kind maps onto an RRULE whose dates are exactly the dates memora's own update pass
// gives; the RRULE of each kind is its row of the table in model/kinds.cpp (docs/ical.md
// explains them).
// DTSTART is always a date of the rule, as RFC 5545 wants it. Where memora's first date is
// off the rule (a monthly reminder in a fifth week, a last-weekday reminder dated on some
// other day) that date comes first as an RDATE, and DTSTART is the date the update pass
// moves the reminder on to. So a single RDATE before DTSTART is memora's own first date.
#pragma once
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ical/libical.h"
#include "model/reminder.h"

namespace memora::ical {

// The prefix of every UID memora-ical makes; export --vdir removes only stale .ics files
// whose name starts with it.
inline constexpr const char* UID_PREFIX = "memora-";

// The property that names the date a temporarily deleted reminder hides (VALUE=DATE);
// calendars ignore it, memora-ical reads it back.
inline constexpr const char* HIDDEN_PROPERTY = "X-MEMORA-HIDDEN";

// A day serial as an iCalendar date, or with `minute` (0-1439) a floating local date-time.
icaltimetype ical_date(double serial, int minute);

// The reminder's UID: "memora-" and 16 hex digits of a 64-bit FNV-1a hash over the kind,
// the phase of its rule, its minute of the day and its three notes (as stored, code page
// 437). The phase is what every date of the chain shares: the date itself for a one-time
// reminder, the weekday for WK, the date mod 14 for BW, month and day for YR, week of the
// month (5 counted as 4) and weekday for MN, nothing beyond the code for SU..SA.
// Status, warning and the date's place on the chain are left out, so the UID stays the
// same through the update pass moving the reminder on, its past-occurrence copy being
// made, a temporary delete and its return, a change of the warning, and any re-sort.
// A pure function of the reminder: import and sync recognise a reminder by it.
std::string reminder_uid(const Reminder& rem);

// Whether the reminder becomes an event: not an empty slot, not a past-occurrence copy,
// and not a temporarily deleted one-time reminder (it has no occurrence left to show).
bool is_exported(const Reminder& rem);

// The dates of a reminder's event.
struct EventDates {
    double start = 0;              // DTSTART: the first date on the kind's rule
    std::optional<double> first;   // RDATE: memora's own first date, where it is off the rule
    std::optional<double> hidden;  // the date a temporary delete hides (X-MEMORA-HIDDEN)
};
// A temporarily deleted reminder starts at its next occurrence after the hidden date (or
// from `today`, when that date has already passed): the occurrence it hides is left out.
EventDates event_dates(const Reminder& rem, double today);

// The RRULE value for a kind with its rule starting on `start` (its row's form filled in:
// "FREQ=WEEKLY", "FREQ=MONTHLY;BYDAY=2TU"); "" for a one-time reminder or a kind no rule
// knows.
std::string kind_rrule(const std::string& code, double start);

// The reminder's VEVENT with this UID, stamped (DTSTAMP) at `stamp`; nullptr for one that
// is not exported.
ComponentPtr reminder_event(const Reminder& rem, const std::string& uid, double today,
                            std::time_t stamp);

// One exported reminder: its slot, its UID (unique within the export) and its event.
struct ExportedEvent {
    int slot = 0;
    std::string uid;
    ComponentPtr event;
};
// The events of slots 1..count in slot order. Reminders sharing one reminder_uid (the
// same reminder entered twice) get "-2", "-3", ... appended, in the order of their date,
// time, warning and status, so a re-sort never hands a suffix to another of them.
std::vector<ExportedEvent> reminder_events(const ReminderTable& table, int count, double today,
                                           std::time_t stamp);

// One VCALENDAR (VERSION 2.0, PRODID) holding copies of these events: CR LF line ends,
// lines folded at 75 octets, never inside a UTF-8 sequence.
std::string calendar_text(std::span<const ComponentPtr> events);
// A whole calendar component as text, folded the same way (for an item written back with
// what another program put in it: its time zones, its changed occurrences).
std::string component_text(icalcomponent* calendar);

}  // namespace memora::ical
