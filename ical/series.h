// A series with changed occurrences, as calendars write it: the series' own event (the
// "master") and, with the same UID, one event per changed occurrence, named by its
// RECURRENCE-ID (the start that occurrence had) and holding its new start and texts; a
// cancelled occurrence is such an event with STATUS:CANCELLED, an erased one an EXDATE.
// A phone's "this occurrence only" is written so. memora holds the occurrence that
// really comes next: a moved one at its new date and time and with its own texts, and
// never an occurrence that was moved away, cancelled or left out.
#pragma once
#include <optional>
#include <vector>

#include "ical/event_in.h"

namespace memora::ical {

// The changed occurrences of `master` in its calendar, in file order.
std::vector<icalcomponent*> series_overrides(const ParsedCalendar& cal, icalcomponent* master);

// The series' event of a changed occurrence in the same calendar, or null.
icalcomponent* series_master(const ParsedCalendar& cal, icalcomponent* occurrence);

// An item's own event: the first of `cal`'s events and to-dos (only of `kind`, unless it is
// ICAL_ANY_COMPONENT) that is no changed occurrence, or null.
icalcomponent* item_event_of(const ParsedCalendar& cal,
                             icalcomponent_kind kind = ICAL_ANY_COMPONENT);

// The zone a date-time property of `event` is written in: UTC, its TZID's zone (the
// calendar's own VTIMEZONE first, then the system's, also behind a program's own path
// before the Olson name), or null for a floating time, a date or a zone not found.
icaltimezone* property_zone(icalcomponent* event, icalproperty* p);

// What event_reminder makes of an event that belongs to a series with changed
// occurrences, or nothing for any other event (its own reading stands):
// - the series' event, when a changed occurrence or an RECURRENCE-ID matters from today
//   on: the occurrence that comes next, as a one-time reminder (NextOccurrence);
// - a changed occurrence whose series is in the calendar: Skipped, since the series
//   holds it.
std::optional<EventImport> series_import(const ParsedCalendar& cal, icalcomponent* event,
                                         const Config& cfg, double today);

}  // namespace memora::ical
