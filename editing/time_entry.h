// Time entry and the time texts.
#pragma once
#include <string>

#include "core/run.h"

namespace memora {

// The add dialogue's time entry at 11,56; sets r.CURREM.timeFraction, EXITCODE 3 for Up.
void TIMEINP(Run& r, int hourFormat);
// r.CURREM.timeText from r.CURREM.timeFraction in the configured format.
void TIME2TXT(Run& r);
// The edit screen's reader; false (after its message) when the text is refused.
bool TXT2TIME(Run& r, const std::string& text);

}  // namespace memora
