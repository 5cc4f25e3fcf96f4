// The scheduling rules: the update pass that moves every passed reminder on to its next
// date, leaving a past-occurrence copy, and the date rule of each kind.
#pragma once
#include <string>

namespace memora {

struct Run;
struct Reminder;

inline constexpr int PASTMARK = 1000;

// The update pass over the whole table; ends with SORTSAVE and LOADREMS.
void UPDATEALL(Run& r);
// The next date of a reminder of this kind after `old`, not before TODAY.
double next_date(Run& r, const Reminder& rem);
// The next last-weekday-of-the-month date for a weekday code ("SU".."SA"), not before TODAY.
double LASTWKDAY(Run& r, const std::string& code);
// Week of the month of a day: 1 + INT(d / 7.1).
int WEEKOFMONTH(int day);

}  // namespace memora
