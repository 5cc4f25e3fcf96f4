// A reminder as an iCalendar VEVENT (RFC 5545), and the calendar texts export writes.
//
// Each reminder kind maps onto an RRULE whose dates are exactly the dates memora's own
// update pass gives; see docs/ical.md for the table.
#pragma once
#include <string>
#include <vector>

#include "ical/libical.h"
#include "model/reminder.h"

namespace memora::ical {

// The reminder's UID: the same for as long as the reminder is the same reminder — through
// the update pass moving it on, a temporary delete and its return, and any re-sort — and
// different for reminders that differ in kind, time, notes or the dates they fall on.
std::string reminder_uid(const Reminder& rem);

// The reminder's VEVENT with this UID, or nullptr for one that is not exported: an empty
// slot or a past-occurrence copy. A temporarily deleted reminder starts at its next
// occurrence from `today`.
ComponentPtr reminder_event(const Reminder& rem, const std::string& uid, double today);

// One VCALENDAR (VERSION 2.0, PRODID) holding these events, CR LF line ends, lines folded
// at 75 octets.
std::string calendar_text(const std::vector<ComponentPtr>& events);

}  // namespace memora::ical
