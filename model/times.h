// The time texts of a reminder. A time of day is held twice: timeFraction (minutes after
// midnight / 1440, single precision, 0 = no time) and timeText, its display form (9:05A,
// 12:00P, 0:30A in the 12-hour format; 09:05, 13:30 in the 24-hour format).
#pragma once
#include <string>

namespace memora {

// The text for a fraction in the format TIMEFMT (12 is the 12-hour format, anything else
// 24-hour); "" when the fraction is 0.
std::string time_text(float fraction, int TIMEFMT);
// The minute of the day a fraction stands for, INT(1440 * fraction + 0.5), as its time
// text shows it: 1 to 1439, or 0 for no time (and for a fraction no day holds, from a
// damaged file).
int minute_of_day(float fraction);

}  // namespace memora
