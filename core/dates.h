// The date procedures of memora's screens: a typed date with its error box, and today.
// The calendar itself is the model's (model/calendar.h).
#pragma once
#include <string>

#include "model/calendar.h"

namespace memora {

struct Run;

// Converts a short date; on failure shows the date error box, sets r.DATEERR and returns
// 0. `texts`, when given, receives the date's texts.
double TEXT2SER(Run& r, const std::string& text, bool typed, DateTexts* texts = nullptr);

// Sets r.TODAY and r.todayTexts from the system date.
void SETTODAY(Run& r);

// The date error box: " Date Error! " for three seconds, two beeps, screen restored.
void DATEERRBOX(Run& r);

}  // namespace memora
