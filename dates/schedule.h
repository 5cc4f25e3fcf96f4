// The scheduling rules: the update pass that moves every passed reminder on to its next
// date, leaving a past-occurrence copy, and the date rule of each kind.
#pragma once
#include <string>

namespace memora {

struct Run;
struct Reminder;

inline constexpr int PASTMARK = 1000;

// The update pass over the whole table; ends with SORTSAVE and LOADREMS. A passed
// reminder becomes a past-occurrence copy (PASTMARK added) and a repeating one gets a
// successor after the pass's slots; when slot 600 is taken the reminder moves on in
// place instead, without a copy. Copies more than three days old are erased.
void UPDATEALL(Run& r);
// The next date of a passed reminder by the rule of its kind, not before TODAY. A
// one-time reminder, or a kind no rule knows, keeps its date.
double next_date(Run& r, const Reminder& rem);
// The next last-weekday-of-the-month date for a weekday code ("SU".."SA"), not before TODAY.
double LASTWKDAY(Run& r, const std::string& code);
// Week of the month of a day: 1 + INT(d / 7.1).
int WEEKOFMONTH(int day);

}  // namespace memora
