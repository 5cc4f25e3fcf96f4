// A reminder's list line: where the main screen puts its date, time and note, and what
// each shows. memora draws it between the column rules of its list; memora-ical agenda
// prints the same line as text, so the two cannot drift apart.
#pragma once
#include <string>

#include "model/reminder.h"

namespace memora {

// One text of the line and the screen column (1-80) it starts at.
struct ListLineText {
    int column = 0;
    std::string text;
};

struct ListLine {
    ListLineText date;  // the long date in the configured order
    ListLineText time;  // the time as stored; its text is empty for a reminder without one
    ListLineText note;  // note 1, cut before the reference number
};

// The column of the reference number that ends the main screen's line.
inline constexpr int LIST_REF_COLUMN = 73;

// The line of `rem` for an occurrence on `date` (its own date on the main screen). A
// stored time is shown as stored: a 12-hour text of six characters ("12:30P") starts one
// column further left, and a text from the other hour setting keeps its form.
ListLine list_line(const Reminder& rem, double date, const Config& cfg);

// The line as text from the date's column on, without the column rules: each text cut
// before the column ahead of the next one, trailing blanks dropped.
std::string list_line_text(const ListLine& line);

}  // namespace memora
