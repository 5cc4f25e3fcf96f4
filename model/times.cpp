// Time texts.
#include "model/times.h"

#include <cmath>
#include <cstdio>

namespace memora {

std::string time_text(float fraction, int TIMEFMT) {
    if (fraction == 0) return "";
    const bool twelveHour = TIMEFMT == 12;
    // Rounding to the nearest minute absorbs the single-precision error of the stored fraction,
    // where plain truncation could land a minute early; 545 then splits into hour 9 and minutes 5.
    double total = std::floor(1440.0 * fraction + 0.5);
    double hour = total < 60 ? 0 : std::floor(total / 60);
    double minutes = total - 60 * hour;
    const char* suffix = "";
    if (twelveHour) {
        // 0:01 to 0:59 keep the hour 0 with "A"; noon hour is 12 with "P".
        suffix = "A";
        if (hour == 12) suffix = "P";
        // Minute 810 has hour 13 and becomes "1:30P".
        if (hour > 12) {
            hour -= 12;
            suffix = "P";
        }
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, twelveHour ? "%.0f:%02.0f%s" : "%02.0f:%02.0f%s", hour, minutes,
                  suffix);
    return buf;
}

int minute_of_day(float fraction) {
    const double m = std::floor(1440.0 * static_cast<double>(fraction) + 0.5);
    // The range test precedes the cast, so NaN or a huge value gives 0 unconverted.
    return m > 0 && m < 1440 ? static_cast<int>(m) : 0;
}

}  // namespace memora
