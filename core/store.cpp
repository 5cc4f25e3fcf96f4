// The reminder table and its files.
#include "core/store.h"

#include <algorithm>
#include <charconv>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "editing/add.h"
#include "platform/errors.h"
#include "screen/windows.h"

namespace memora {

namespace {

constexpr const char* ACTFILE = "ActFile.Dat";
constexpr const char* CRLF = "\r\n";

// Number lines of the files, as the run-time's errors name them.
constexpr int ERR_OVERFLOW = 6, ERR_FULL = 7, ERR_BAD_NUMBER = 13, ERR_PAST_END = 62;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Control bytes in a file's texts (a note edited outside the program; nothing typed can
// hold one) would reach the terminal and the printer as controls, a BEL would ring on
// every redraw; the reader takes each as "?".
std::string plain_text(std::string_view line) {
    std::string text(line);
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) c = '?';
    }
    return text;
}

// A text item as the run-time reads it from a line: the text up to the first comma.
std::string text_item(std::string_view line) {
    return plain_text(line.substr(0, line.find(',')));
}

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

// Slots of today's reminders with a time and a warning, whatever their status.
std::vector<int> alarm_list(const ReminderTable& table, int count, double today) {
    std::vector<int> list;
    for (int i = 1; i <= count; ++i) {
        const Reminder& rem = table[i];
        if (rem.date == today && !rem.timeText.empty() && rem.warnMinutes > 0) list.push_back(i);
    }
    return list;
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
    rem.note1 = plain_text(line(6));
    rem.note2 = plain_text(line(7));
    rem.note3 = plain_text(line(8));
    return rem;
}

bool only_empty_lines_from(const std::vector<std::string_view>& lines, std::size_t at) {
    for (std::size_t i = at; i < lines.size(); ++i)
        if (!lines[i].empty()) return false;
    return true;
}

// Bubble sort on date + timeFraction (as a double: in single precision, times minutes
// apart would tie); strictly greater swaps, so equal keys keep their order.
void sortsave_sort(Run& r) {
    auto key = [](const Reminder& rem) { return rem.date + static_cast<double>(rem.timeFraction); };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < r.RECCOUNT; ++i) {
            if (key(r.table[i]) > key(r.table[i + 1])) {
                std::swap(r.table[i], r.table[i + 1]);
                swapped = true;
            }
        }
    }
}

// Empty slots sorted to the front; squeeze them out, but never below one slot, so a file
// whose last reminder was erased keeps one blank record.
void sortsave_compact(Run& r) {
    int empty = 0;
    while (empty < r.RECCOUNT - 1 && r.table[empty + 1].date < 1) ++empty;
    if (empty == 0) return;
    for (int i = 1; i + empty <= r.RECCOUNT; ++i) r.table[i] = std::move(r.table[i + empty]);
    // The vacated slots are cleared whole, so no old text lingers above RECCOUNT.
    for (int i = r.RECCOUNT - empty + 1; i <= r.RECCOUNT; ++i) r.table[i] = Reminder{};
    r.RECCOUNT -= empty;
}

}  // namespace

// ---- number texts ------------------------------------------------------------------------

namespace {
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
}  // namespace

std::string number_text(double value, int digits) {
    // Nothing stored is ever infinite or not a number; such a value is written as zero.
    if (!std::isfinite(value)) return " 0 ";
    std::string out = value < 0 ? "-" : " ";
    const double a = std::fabs(value);
    if (a == 0) return out + "0 ";
    // Whole numbers that fit the digits (dates, minutes, settings: most of a file) are
    // their plain decimal digits; the general path below gives the same text, slowly.
    if (digits >= 1 && digits <= 16 && a < kPowersOfTen[digits] && a == std::floor(a)) {
        char digitsBuf[24];
        const auto end = std::to_chars(digitsBuf, digitsBuf + sizeof digitsBuf,
                                       static_cast<long long>(a)).ptr;
        return out.append(digitsBuf, end) + " ";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
    if (a > 1e308 && std::isinf(std::strtod(buf, nullptr))) {
        // Rounded to nearest, a value next to the largest double would be written as a
        // number no reader can take back; that one rounds toward zero.
        const int mode = std::fegetround();
        std::fesetround(FE_TOWARDZERO);
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
        std::fesetround(mode);
    }
    const std::string s = buf;
    const std::size_t e = s.find('e');
    const int exp = std::atoi(s.c_str() + e + 1);
    std::string d;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d += s[i];
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int len = static_cast<int>(d.size());
    // The digits plain notation would need: with exponent 4, "36527" needs 5; with
    // exponent -3, ".00625" needs 5 (two zeros and three digits).
    const int plain = exp >= 0 ? std::max(len, exp + 1) : -exp - 1 + len;
    if (plain > digits) {
        out += d[0];
        if (len > 1) out += "." + d.substr(1);
        out += exp < 0 ? "E-" : "E+";
        out += std::to_string(std::abs(exp));
    } else if (exp < 0) {
        out += "." + std::string(-exp - 1, '0') + d;
    } else if (len <= exp + 1) {
        out += d + std::string(exp + 1 - len, '0');
    } else {
        out += d.substr(0, exp + 1) + "." + d.substr(exp + 1);
    }
    return out + " ";
}

std::optional<double> parse_number(std::string_view line) {
    std::size_t i = 0, n = line.size();
    while (i < n && is_blank(line[i])) ++i;
    while (n > i && is_blank(line[n - 1])) --n;
    const std::string_view t = line.substr(i, n - i);
    // Whole numbers of up to 15 digits (most lines of a file) are exact in a double and
    // read directly; every other form takes the general path below.
    std::string_view body = t;
    const bool negative = !body.empty() && body[0] == '-';
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    if (!body.empty() && body.size() <= 15 &&
        body.find_first_not_of("0123456789") == std::string_view::npos) {
        unsigned long long whole = 0;
        std::from_chars(body.data(), body.data() + body.size(), whole);
        const double v = static_cast<double>(whole);
        return negative ? -v : v;
    }
    // A decimal number only: sign, digits with at most one point, an optional exponent.
    std::size_t k = 0;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    std::size_t digitsSeen = 0;
    bool point = false;
    for (; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9') {
            ++digitsSeen;
        } else if (t[k] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digitsSeen == 0) return std::nullopt;
    std::string text(t.substr(0, k));
    if (k < t.size()) {
        if (t[k] != 'E' && t[k] != 'e' && t[k] != 'D' && t[k] != 'd') return std::nullopt;
        std::size_t m = k + 1;
        if (m < t.size() && (t[m] == '+' || t[m] == '-')) ++m;
        if (m == t.size() || t.find_first_not_of("0123456789", m) != std::string::npos)
            return std::nullopt;
        text += 'e';
        text += t.substr(k + 1);
    }
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

int integer_line(std::string_view line) {
    const double v = std::nearbyint(number_line(line));  // the default rounding: half to even
    if (v < -32768 || v > 32767) runtime_error(ERR_OVERFLOW);
    return static_cast<int>(v);
}

std::vector<std::string_view> file_line_views(std::string_view bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\x1a') --end;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < end) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos || lf >= end) lf = end;
        std::size_t stop = lf;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = lf + 1;
    }
    return lines;
}

std::vector<std::string> file_lines(const std::string& bytes) {
    const std::vector<std::string_view> views = file_line_views(bytes);
    return {views.begin(), views.end()};
}

// ---- the reminder file --------------------------------------------------------------------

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

void LOADREMS(Run& r) {
    // A failed load has been reported; until the user acts, the redraw does not fail on
    // it again (it would report it for ever and never reach the main screen).
    if (r.store.loadFailed && r.store.holdSaves) return;
    auto fresh = std::make_unique<ReminderTable>();
    int count = 0;
    try {
        count = parse_reminder_file(r.io.files().read(r.active.name), *fresh);
    } catch (const RuntimeError&) {
        // The table in memory stays as it was, and nothing is saved over this file.
        r.store.loadFailed = true;
        r.store.holdSaves = true;
        throw;
    }
    r.table = std::move(*fresh);
    r.RECCOUNT = count;
    r.ALARMLIST = alarm_list(r.table, count, r.TODAY);
    r.store.loadFailed = false;
}

void SAVEREMS(Run& r) {
    if (r.store.loadFailed || r.store.holdSaves) return;
    const std::string bytes = format_reminder_file(r.table, r.RECCOUNT);
    try {
        r.io.files().replace(r.active.name, bytes);
    } catch (const RuntimeError&) {
        r.store.holdSaves = true;
        throw;
    }
}

void SORTSAVE(Run& r) {
    r.RECCOUNT = std::clamp(r.RECCOUNT, 0, MAXSLOTS);
    sortsave_sort(r);
    sortsave_compact(r);
    SAVEREMS(r);
}

void CLRSLOT(Run& r, int slot) {
    // Every field, the two reference notes included: erased text does not stay on disk.
    r.table[slot] = Reminder{};
}

// ---- the active-file record ----------------------------------------------------------------

void READACTFILE(Run& r) {
    // The index decides and the name comes from the fixed table: a name read from the file
    // is never used as a path. Missing or bad means Personal.Dat (the file is not written).
    int index = 0;
    try {
        const std::vector<std::string> lines = file_lines(r.io.files().read(ACTFILE));
        if (lines.size() >= 2) {
            const int i = integer_line(lines[1]);
            if (i >= 0 && i < static_cast<int>(REMINDER_FILES.size())) index = i;
        }
    } catch (const RuntimeError&) {
        index = 0;
    }
    r.active.name = REMINDER_FILES[index].name;
    r.active.title = REMINDER_FILES[index].title;
    r.active.index = index;
}

void WRITEACTFILE(Run& r, const std::string& name, int index) {
    r.io.files().replace(ACTFILE, name + CRLF + number_text(index, 7) + CRLF);
}

// ---- Clear Data Base -----------------------------------------------------------------------

platform::Key wait_key_showing_time(Run& r) {
    for (;;) {
        if (auto key = r.io.poll_key()) return *key;
        r.io.mouse_presses();
        r.io.locate(1, 52);
        r.io.print(r.io.time_text());
        r.io.wait_input(0.1);
    }
}

void PURGEALL(Run& r) {
    screen::TITLEBOX(r, 5, 10, 20, 70, 2, 14, 0, 0, 10, "- Purge All Reminders-");
    r.io.color(15, 4);
    r.io.locate(7, 16);
    r.io.print("    WARNING!   WARNING!   WARNING!   WARNING!     ");
    r.io.locate(9, 16);
    r.io.print("  All MEMORA Files will be lost if you continue!  ");
    r.io.locate(11, 16);
    r.io.print("    Press ALT(C) to Continue or <Esc> to Abort    ");
    r.io.color(14, 4);
    // Exactly Alt-C purges; every other key but Esc is ignored.
    for (;;) {
        const platform::Key key = wait_key_showing_time(r);
        if (!key.extended && key.code == 27) redraw_main();
        if (key.extended && key.code == platform::scan::ALT_C) break;
    }
    CLRCURREM(r);
    for (int i = 1; i <= r.RECCOUNT; ++i) CLRSLOT(r, i);
    r.table[1].warnMinutes = 1;
    r.table[1].status = "TD";
    // The user chose to clear this file, so it may be written even if it failed to load.
    r.store.loadFailed = false;
    r.list.PAGESTART = 0;
    SAVEREMS(r);
    LOADREMS(r);
    redraw_main();
}

}  // namespace memora
