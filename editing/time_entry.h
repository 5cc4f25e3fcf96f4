// Time entry and the time texts. A time of day is held twice in a reminder: timeFraction
// (minutes after midnight / 1440, single precision, 0 = no time) and timeText, its display
// form (9:05A, 12:00P, 0:30A in the 12-hour format; 09:05, 13:30 in the 24-hour format).
// Calls the field editors and the information box.
#pragma once
#include <string>

#include "model/times.h"

namespace memora {

struct Run;

// The add dialogue's time entry at 11,56 (A or P asked at 11,66 when hourFormat is 12;
// any other value is the 24-hour format). Sets r.CURREM.timeFraction (0 for no time) and
// returns; EXITCODE Up means the user went back and nothing was set. Esc throws
// RedrawMain. A refused time is reported and edited again with the typed text kept.
void TIMEINP(Run& r, int hourFormat);

// r.CURREM.timeText from r.CURREM.timeFraction in the format of r.cfg.TIMEFMT (12 is the
// 12-hour format, anything else 24-hour); "" when the fraction is 0.
void TIME2TXT(Run& r);

// The edit screen's looser reader: sets r.CURREM.timeFraction from the text and returns
// true, or shows its message and returns false, leaving r.CURREM.timeFraction as it was.
// An empty text is accepted as no time.
bool TXT2TIME(Run& r, const std::string& text);

}  // namespace memora
