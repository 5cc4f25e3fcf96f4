// Placeholder until this part lands.
#include "dates/schedule.h"
#include "core/run.h"

namespace memora {

void UPDATEALL(Run&) {}
double next_date(Run&, const Reminder&) { return 0; }
double LASTWKDAY(Run&, const std::string&) { return 0; }
int WEEKOFMONTH(int) { return 1; }

}  // namespace memora
