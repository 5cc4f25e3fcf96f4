// The scheduling rules: the update pass that moves every passed reminder on to its next
// date, leaving a past-occurrence copy, and the date rule of each kind. Everything counts
// from `today`, a day serial.
#pragma once
#include <string>

#include "model/kinds.h"
#include "model/reminder.h"

namespace memora {

// The update pass over slots 1..count, without the save: a passed reminder becomes a
// past-occurrence copy (PASTMARK added) and a repeating one gets a successor after the
// pass's slots; when slot 600 is taken the reminder moves on in place instead, without a
// copy. Copies more than three days old are emptied. Returns the new count (the slots are
// not sorted).
int update_pass(ReminderTable& table, int count, double today);
// The next date of a passed reminder by the rule of its kind (model/kinds.h), not before
// today. A one-time reminder, or a kind no rule knows, keeps its date.
double next_date(double today, const Reminder& rem);
// The next last-weekday-of-the-month date for a weekday code ("SU".."SA"), not before today.
double LASTWKDAY(double today, const std::string& code);
// Week of the month of a day: 1 + INT(d / 7.1).
int WEEKOFMONTH(int day);

}  // namespace memora
