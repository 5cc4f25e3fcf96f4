// The update pass of memora's screens: the model's pass (model/schedule.h) over the run's
// table, then the save and the reload every pass ends with.
#pragma once
#include <string>

#include "model/schedule.h"

namespace memora {

struct Run;

// The update pass over the whole table; ends with SORTSAVE and LOADREMS.
void UPDATEALL(Run& r);
// The next date of a passed reminder, not before r.TODAY (see model/schedule.h).
double next_date(Run& r, const Reminder& rem);
// The next last-weekday-of-the-month date for a weekday code, not before r.TODAY.
double LASTWKDAY(Run& r, const std::string& code);

}  // namespace memora
