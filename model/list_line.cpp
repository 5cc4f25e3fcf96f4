// The list line's layout, shared by the main screen and the agenda.
#include "model/list_line.h"

#include <algorithm>

#include "model/calendar.h"

namespace memora {

namespace {

constexpr int DATE_COLUMN = 4, TIME_COLUMN = 23, NOTE_COLUMN = 30;
constexpr int NOTE_END = 72;  // the column rule before the reference number

// Puts text at its column of a line that starts at the date's column, cut at `end` so the
// next text stays where it is.
void put_at(std::string& line, int col, std::string text, int end) {
    if (text.size() > static_cast<std::size_t>(end - col)) text.resize(end - col);
    const auto at = static_cast<std::size_t>(col - DATE_COLUMN);
    if (line.size() < at) line.resize(at, ' ');
    line.replace(at, std::min(text.size(), line.size() - at), text);
    if (line.size() < at + text.size()) line += text.substr(line.size() - at);
}

}  // namespace

ListLine list_line(const Reminder& rem, double date, const Config& cfg) {
    const bool wide = cfg.TIMEFMT == 12 && rem.timeText.size() >= 6;
    ListLine line;
    line.date = {DATE_COLUMN, long_date(SER2DATE(date, cfg.DATEFMT), cfg.DATEFMT)};
    line.time = {wide ? TIME_COLUMN - 1 : TIME_COLUMN, rem.timeText};
    // The note stops before the reference column, so a long one from an edited file
    // cannot run onto the next row.
    line.note = {NOTE_COLUMN, rem.note1.substr(0, NOTE_END - NOTE_COLUMN)};
    return line;
}

std::string list_line_text(const ListLine& l) {
    std::string text;
    put_at(text, l.date.column, l.date.text, l.time.column - 1);
    if (!l.time.text.empty()) put_at(text, l.time.column, l.time.text, l.note.column - 1);
    put_at(text, l.note.column, l.note.text, NOTE_END);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace memora
