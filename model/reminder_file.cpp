// The reminder file.
#include "model/reminder_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <utility>

#include "model/numbers.h"
#include "platform/errors.h"

namespace memora {

namespace {

constexpr const char* CRLF = "\r\n";

// Number lines of the files, as the run-time's errors name them.
constexpr int ERR_OVERFLOW = 6, ERR_FULL = 7, ERR_BAD_NUMBER = 13, ERR_PAST_END = 62;

// Texts keep every byte of their line, control bytes included (a tab or a form feed put
// in by another editor): reading a file never changes what the next save writes. The
// screen shows each byte as its glyph and the printer gets "?" for the controls, so none
// of them acts on the terminal or the printer.
std::string note_text(std::string_view line) { return std::string(line); }

// A text item as the run-time reads it from a line: the text up to the first comma.
std::string text_item(std::string_view line) { return note_text(line.substr(0, line.find(','))); }

// What the writer may put on a line, so that no text can break the nine-line record: a
// note up to its first CR or LF, a text item also up to its first comma (the part the
// reader would take back).
std::string note_line(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}
std::string item_line(const std::string& text) {
    return text.substr(0, text.find_first_of(",\r\n"));
}

double number_line(std::string_view line) {
    auto v = parse_number(line);
    if (!v) runtime_error(ERR_BAD_NUMBER);
    return *v;
}

float single_line(std::string_view line) {
    const double v = number_line(line);
    if (std::fabs(v) > FLT_MAX) runtime_error(ERR_OVERFLOW);
    return static_cast<float>(v);
}

// One record of nine lines from lines[at], read line by line as the run-time would, so
// the first fault met is the one reported (a file ending early is 62).
Reminder parse_record(const std::vector<std::string_view>& lines, std::size_t at) {
    auto line = [&](std::size_t k) -> std::string_view {
        if (at + k >= lines.size()) runtime_error(ERR_PAST_END);
        return lines[at + k];
    };
    Reminder rem;
    rem.date = number_line(line(0)) - 1;  // the file holds date + 1
    rem.timeFraction = single_line(line(1));
    rem.timeText = text_item(line(2));
    rem.warnMinutes = static_cast<std::int16_t>(integer_line(line(3)));
    rem.kind = text_item(line(4));
    rem.status = text_item(line(5));
    rem.note1 = note_text(line(6));
    rem.note2 = note_text(line(7));
    rem.note3 = note_text(line(8));
    return rem;
}

bool only_empty_lines_from(const std::vector<std::string_view>& lines, std::size_t at) {
    for (std::size_t i = at; i < lines.size(); ++i)
        if (!lines[i].empty()) return false;
    return true;
}

}  // namespace

std::string format_reminder_file(const ReminderTable& table, int count) {
    std::string out;
    count = std::clamp(count, 0, MAXSLOTS);
    for (int i = 1; i <= count; ++i) {
        const Reminder& rem = table[i];
        // A slot whose date is below 1 (or no finite number) is empty, stored as 1, so the line
        // reads back the same whatever the old value was.
        out += number_text(std::isfinite(rem.date) && rem.date >= 1 ? rem.date + 1 : 1, 15) + CRLF;
        out += number_text(rem.timeFraction, 7) + CRLF;
        out += item_line(rem.timeText) + CRLF;
        out += number_text(rem.warnMinutes, 7) + CRLF;
        out += item_line(rem.kind) + CRLF;
        out += item_line(rem.status) + CRLF;
        out += note_line(rem.note1) + CRLF;
        out += note_line(rem.note2) + CRLF;
        out += note_line(rem.note3) + CRLF;
    }
    return out;
}

int parse_reminder_file(const std::string& bytes, ReminderTable& table) {
    const std::vector<std::string_view> lines = file_line_views(bytes);
    int count = 0;
    std::size_t at = 0;
    // Empty lines after the last record (an editor's extra line end) are no record.
    while (at < lines.size() && !only_empty_lines_from(lines, at)) {
        if (count == MAXSLOTS) runtime_error(ERR_FULL);
        table[++count] = parse_record(lines, at);
        at += 9;
    }
    return count;
}

std::vector<int> alarm_list(const ReminderTable& table, int count, double today) {
    std::vector<int> list;
    for (int i = 1; i <= count; ++i) {
        const Reminder& rem = table[i];
        if (rem.date == today && !rem.timeText.empty() && rem.warnMinutes > 0) list.push_back(i);
    }
    return list;
}

int sort_and_compact(ReminderTable& table, int count) {
    count = std::clamp(count, 0, MAXSLOTS);
    // Bubble sort on date + timeFraction (as a double: in single precision, times minutes
    // apart would tie); strictly greater swaps, so equal keys keep their order.
    auto key = [](const Reminder& rem) { return rem.date + static_cast<double>(rem.timeFraction); };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < count; ++i) {
            if (key(table[i]) > key(table[i + 1])) {
                std::swap(table[i], table[i + 1]);
                swapped = true;
            }
        }
    }
    // Empty slots sorted to the front; squeeze them out, but never below one slot.
    int empty = 0;
    while (empty < count - 1 && table[empty + 1].date < 1) ++empty;
    if (empty == 0) return count;
    for (int i = 1; i + empty <= count; ++i) table[i] = std::move(table[i + empty]);
    // The vacated slots are cleared whole, so no old text lingers above the count.
    for (int i = count - empty + 1; i <= count; ++i) table[i] = Reminder{};
    return count - empty;
}

ReminderBook load_reminder_book(platform::Files& files, const std::string& name) {
    ReminderBook book;
    book.count = parse_reminder_file(files.read(name), *book.table);
    return book;
}

void save_reminder_book(platform::Files& files, const std::string& name, ReminderBook& book) {
    book.count = sort_and_compact(*book.table, book.count);
    files.replace(name, format_reminder_file(*book.table, book.count));
}

}  // namespace memora
