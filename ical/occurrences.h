// The reminders of a range of days as memora would list them: the table brought up to
// date in memory (the update pass memora runs at its start; nothing is saved), then every
// occurrence of each live reminder that falls in the range, in memora's order.
#pragma once
#include <vector>

#include "model/reminder.h"
#include "model/reminder_file.h"

namespace memora::ical {

struct Occurrence {
    double date = 0;      // the day it falls on
    const Reminder* rem;  // into the book the list was made from
};

// Occurrences dated first .. first + days - 1, sorted as memora sorts its table (date and
// time of day; equal keys in table order). Empty slots are left out; a temporarily deleted
// reminder is left out on its own date, and a repeating one listed on its later dates, as
// the main screen shows them once that date has passed; a past-occurrence copy appears on
// its own date only. `book` is updated in place (in memory) for the day `first` or `today`,
// whichever is earlier.
std::vector<Occurrence> occurrences_in_range(ReminderBook& book, double today, double first,
                                             int days);

}  // namespace memora::ical
