// An event's dates as memora sees them: the start in local time, whether its repeats are
// exactly one of memora's kinds, and otherwise its next occurrence from today.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ical/libical.h"

namespace memora::ical {

// A moment in the local time zone (the process's TZ), or a date without a time.
struct LocalStamp {
    int year = 0, month = 0, day = 0;
    int minutes = 0;  // after midnight, when timed
    bool timed = false;
};

// A date or date-time of the event in local time: a DATE and a floating time as written,
// a time with a zone (UTC included) converted. `zone` is null for the floating ones.
LocalStamp to_local(icaltimetype t, const icaltimezone* zone);

// The code of the kind (model/kinds.h) whose dates are exactly the event's; or "" with
// `why_not` set ("DAILY repeats", "COUNT ends the repeats"). `start` is the DTSTART (or
// DUE) as written, in its own zone; EXDATEs before `today_start` (the local today at 00:00,
// in the event's zone) change no date to come and are passed over.
// One RDATE before the start is taken as a first date off the rule (`off_rule_first`):
// the kind holds the event only if memora's own next date after it is the start, which
// the caller checks.
std::string exact_kind(icalcomponent* event, icaltimetype start, icaltimetype today_start,
                       std::optional<icaltimetype>& off_rule_first, std::string& why_not);

// The first occurrence of the event (its start, its RRULEs and RDATEs, less its EXDATEs)
// whose local date is `today_serial` or later, within memora's calendar; nothing when
// there is none, too many to look through, or the event repeats more often than daily,
// with `why_none` set.
std::optional<icaltimetype> next_occurrence(icalcomponent* event, icaltimetype start,
                                            const icaltimezone* zone, double today_serial,
                                            std::string& why_none);

// The event's occurrences (its start, RRULEs and RDATEs, less its EXDATEs) whose local
// date is from_serial .. to_serial, in time order, each once; false when they cannot all be
// looked through (repeats more often than daily, too many steps of a rule).
bool local_occurrences(icalcomponent* event, icaltimetype start, const icaltimezone* zone,
                       double from_serial, double to_serial, std::vector<LocalStamp>& out);

// A rule whose INTERVAL is past what libical holds (more than 89 years of days): `rule` as
// libical read it (INTERVAL 1), the INTERVAL as written, and whether it is the event's only
// RRULE.
struct SparseRule {
    icalrecurrencetype rule;
    long long interval = 0;
    bool alone = true;
};

// The next occurrence from today of an event repeating by such a rule, counted here
// (start + k * INTERVAL days, weeks, months or years, within COUNT and UNTIL, less the
// EXDATEs), or nothing. `why` says what became of it either way ("repeats every 1000000
// days", "...; the next occurrence is after 2079"). Rules with BY parts are not counted.
std::optional<icaltimetype> sparse_next(icalcomponent* event, const SparseRule& sparse,
                                        icaltimetype start, const icaltimezone* zone,
                                        double today_serial, std::string& why);

// The day serial of a local date, or nothing outside memora's calendar (1980-2079).
std::optional<double> window_serial(const LocalStamp& s);

}  // namespace memora::ical
