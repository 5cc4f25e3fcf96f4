// The time texts of a reminder. A time of day is held twice: timeFraction (minutes after
// midnight / 1440, single precision, 0 = no time) and timeText, its display form (9:05A,
// 12:00P, 0:30A in the 12-hour format; 09:05, 13:30 in the 24-hour format).
#pragma once
#include <string>

namespace memora {

// The text for a fraction in the format TIMEFMT (12 is the 12-hour format, anything else
// 24-hour); "" when the fraction is 0.
std::string time_text(float fraction, int TIMEFMT);

}  // namespace memora
