// An iCalendar file read into reminders: parsing with its error report, and one VEVENT
// or VTODO becoming a reminder.
#pragma once
#include <string>
#include <vector>

#include "ical/libical.h"
#include "model/reminder.h"

namespace memora::ical {

// Parses a whole .ics text; Failure with a message naming the line of the first fault
// ("line 12: ...") for a text that is not a well-formed calendar. `source` names the
// input in messages.
ComponentPtr parse_calendar(const std::string& text, const std::string& source);

// How an event came in.
enum class ImportHow {
    Exact,           // its dates are exactly one of memora's kinds
    NextOccurrence,  // memora cannot repeat it so: its next occurrence, as a one-time reminder
    Skipped,         // nothing memora can hold (no date, all occurrences past, ...)
};

struct EventImport {
    ImportHow how = ImportHow::Skipped;
    Reminder rem;                        // with status "ON"
    std::string uid;                     // the event's UID ("" when it has none)
    std::string summary;                 // for messages, UTF-8
    std::vector<std::string> remarks;    // what was changed on the way ("note 1 cut to 40 characters")
};

// One VEVENT or VTODO as a reminder, in the settings' time format, from `today` on.
EventImport event_reminder(icalcomponent* event, const Config& cfg, double today);

}  // namespace memora::ical
