// An iCalendar file read into reminders: parsing with its error report, and one VEVENT
// or VTODO becoming a reminder. What becomes of each form is in docs/import.md.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ical/calendar_scan.h"
#include "ical/libical.h"
#include "model/reminder.h"

namespace memora::ical {

struct SeriesIndex;  // ical/series.h

// A parsed calendar with the line bookkeeping that libical does not keep.
struct ParsedCalendar {
    ComponentPtr root;  // a VCALENDAR (or libical's XROOT holding several)
    ScannedCalendar scan;
    std::unordered_map<const icalcomponent*, std::size_t> scanned;  // into scan.components
    // The events by UID, made when first asked for (ical/series.h).
    mutable std::shared_ptr<const SeriesIndex> series;

    // The line of a component's first `property` ("DTSTART"), or of its BEGIN when it has
    // none or `property` is null.
    int line_of(const icalcomponent* c, const char* property = nullptr) const;
    // The VEVENTs and VTODOs, in file order.
    std::vector<icalcomponent*> events() const;
};

// Parses a whole .ics text; Failure "SOURCE: line 12: ..." naming the line of the first
// fault for a text that is not a well-formed calendar (structure, a value libical cannot
// read, a date that does not exist, a time zone rule that is not yearly).
ParsedCalendar parse_calendar(const std::string& text, const std::string& source);

// How an event came in.
enum class ImportHow {
    Exact,           // its dates are exactly one of memora's kinds
    NextOccurrence,  // memora cannot repeat it so: its next occurrence, as a one-time reminder
    Skipped,         // nothing memora can hold (no date, all occurrences past, ...)
};

struct EventImport {
    ImportHow how = ImportHow::Skipped;
    Reminder rem;         // with status "ON"
    std::string uid;      // the event's UID ("" when it has none)
    std::string summary;  // for messages, UTF-8
    std::string reason;   // why NextOccurrence or Skipped ("DAILY repeats cannot be kept")
    std::vector<std::string>
        remarks;   // what was changed on the way ("note 1 cut to 40 characters")
    int line = 0;  // the line of the event's BEGIN
    // How many of the remarks (the last ones but a cut warning) speak of alarms memora does
    // not hold: an item that sync rewrites in place keeps those alarms as they are.
    int alarms_left_out = 0;
};

// One VEVENT or VTODO of `cal` as a reminder, in the settings' time format, from `today`
// (a day serial) on. Local time is the process's time zone (TZ).
EventImport event_reminder(const ParsedCalendar& cal, icalcomponent* event, const Config& cfg,
                           double today);

}  // namespace memora::ical
