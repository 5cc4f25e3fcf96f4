// A change made in memora written into an event that another program wrote, touching
// only what the user changed. memora's reminder holds a fraction of what such an event
// can say (a zone, an end, several alarms, a rule with parts of its own, a first year long
// past); rewriting the event from the reminder would lose the rest, and a phone would then
// show another time or no second alarm. So each part is compared with what memora read
// from the event, and only the parts that differ are written:
//
// - the texts: SUMMARY when note 1 changed, DESCRIPTION when note 2 or 3 did;
// - the dates (a change of date, time, kind, or a temporary delete and its return):
//   DTSTART in its own zone (memora's local minute converted into it; a UTC start stays
//   UTC), DTEND shifted with it (DURATION kept), the RRULE kept while the kind and its
//   phase are, and otherwise memora's (with the week start the event had);
//   unchanged dates keep DTSTART as it is, the first year of a birthday included;
// - the warning: the alarm memora's warning stands for (the first display or audio alarm)
//   changed, added or removed; every other alarm kept.
#pragma once
#include <ctime>

#include "ical/libical.h"
#include "model/reminder.h"

namespace memora::ical {

// Rewrites `event` (a VEVENT inside its VCALENDAR) so that it stands for `now` where it
// stood for `was` (the reminder memora read from it). `fresh` is memora's own event for
// `now`, where the new values come from. DTSTAMP becomes `stamp`, SEQUENCE (when there is
// one) goes up by one.
void merge_reminder(icalcomponent* event, const icalcomponent* fresh, const Reminder& was,
                    const Reminder& now, std::time_t stamp);

}  // namespace memora::ical
