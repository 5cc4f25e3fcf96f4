// A change in memora of an occurrence that memora holds from a series (the next
// occurrence of a phone's daily standup, say) written into the series item, the way
// calendars write it: an erased occurrence as an EXDATE of the series, an edited one as a
// changed occurrence (an event with the series' UID and a RECURRENCE-ID naming the start
// it replaces). So every machine and the phone show the same series afterwards.
#pragma once
#include <ctime>
#include <optional>
#include <string>

#include "model/reminder.h"
#include "sync/plan.h"

namespace memora::ical {

// The series item `text` with its occurrence on the day `held_date` erased (`now` null)
// or changed into the one-time reminder `now`, as of `today`; and what the new text
// reads as. Nothing when the item is no series, holds no occurrence that day, or `now`
// is no one-time reminder.
std::optional<SeriesChange> change_occurrence(const std::string& text, double held_date,
                                              const Reminder* now, const std::string& href,
                                              const Config& cfg, double today, std::time_t stamp);

}  // namespace memora::ical
