// Placeholder until this part lands.
#include "dates/calendar.h"
#include "core/run.h"

namespace memora {

double DATE2SER(int, int, int) { return 0; }
DateTexts SER2DATE(double, int) { return {}; }
std::string SER2WDAY(double) { return {}; }
std::string DMY2MDY(const std::string& t) { return t; }
// Empty braces give an optional with no value, which differs from one holding 0.
std::optional<double> parse_date_text(const std::string&, bool, int) { return {}; }
// The pointer is not written through, so null is accepted and the caller's texts keep their
// contents.
double TEXT2SER(Run&, const std::string&, bool, DateTexts*) { return 0; }
void SETTODAY(Run&) {}
void DATEERRBOX(Run&) {}
std::string long_date(const DateTexts&, int) { return {}; }

}  // namespace memora
