// The line scan of an .ics text.
#include "ical/calendar_scan.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ical/libical.h"
#include "model/kinds.h"

namespace memora::ical {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// A byte no text file holds. TAB is allowed (a folded line may begin with one); CR only
// before LF, which the line split takes care of.
bool binary_byte(unsigned char b) { return (b < 32 && b != '\t') || b == 127; }

std::string hex_byte(unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

// The property name of a content line, upper case, and where its value starts (after the
// first colon outside a quoted parameter value); throws for a line that has neither.
std::string line_name(const ContentLine& cl, std::size_t& value_at) {
    const std::string& t = cl.text;
    std::size_t i = 0;
    while (i < t.size() && name_char(t[i])) ++i;
    if (i == 0 || i == t.size() || (t[i] != ':' && t[i] != ';'))
        throw ScanFault{cl.line,
                        "not a property line (NAME:value); a folded line must begin with a blank"};
    std::string name;
    for (std::size_t k = 0; k < i; ++k) name += upper(t[k]);
    bool quoted = false;
    for (; i < t.size(); ++i) {
        if (t[i] == '"') quoted = !quoted;
        if (t[i] == ':' && !quoted) break;
    }
    if (i == t.size())
        throw ScanFault{cl.line, "the property " + name + " has no ':' before its value"};
    value_at = i + 1;
    return name;
}

// The component name after BEGIN: or END:, upper case; throws for an empty or odd one.
std::string component_name(const ContentLine& cl, std::size_t value_at) {
    std::string name;
    for (std::size_t k = value_at; k < cl.text.size(); ++k) {
        if (!name_char(cl.text[k])) throw ScanFault{cl.line, "a bad component name in " + cl.name};
        name += upper(cl.text[k]);
    }
    if (name.empty()) throw ScanFault{cl.line, cl.name + " without a component name"};
    return name;
}

// Splits into physical lines and unfolds them (RFC 5545 3.1: CR LF followed by a blank or
// a TAB continues the line).
std::vector<ContentLine> unfold(const std::string& text) {
    std::vector<ContentLine> lines;
    bool open = false;  // the last content line may still be continued
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        ++number;
        std::size_t stop = end;
        if (stop > at && text[stop - 1] == '\r') --stop;
        for (std::size_t k = at; k < stop; ++k) {
            const auto b = static_cast<unsigned char>(text[k]);
            if (b == '\r') throw ScanFault{number, "a CR that does not end the line"};
            if (binary_byte(b))
                throw ScanFault{number, "a binary byte (" + hex_byte(b) + "); not a text file"};
        }
        if (stop == at) {
            open = false;  // an empty line: tolerated, but nothing continues across it
        } else if (text[at] == ' ' || text[at] == '\t') {
            if (!open)
                throw ScanFault{
                    number,
                    "a folded line (beginning with a blank) with no line before it to continue"};
            ContentLine& last = lines.back();
            if (last.text.size() + (stop - at - 1) > MAX_LINE_BYTES)
                throw ScanFault{last.line, "a content line longer than " +
                                               std::to_string(MAX_LINE_BYTES) + " bytes"};
            last.text.append(text, at + 1, stop - at - 1);
        } else {
            if (stop - at > MAX_LINE_BYTES)
                throw ScanFault{number, "a content line longer than " +
                                            std::to_string(MAX_LINE_BYTES) + " bytes"};
            lines.push_back({text.substr(at, stop - at), number, {}});
            open = true;
        }
        at = end + 1;
    }
    return lines;
}

// Properties whose empty value has no plain meaning (a start without a date, a rule
// without a frequency): libical is left to refuse them, naming their line. Every other
// empty value is an empty text, which memora reads as no text.
bool empty_refused(const std::string& name) {
    static constexpr const char* NEEDED[] = {
        "DTSTART", "DTEND",        "DUE",        "DURATION",      "RRULE",
        "EXRULE",  "RDATE",        "EXDATE",     "RECURRENCE-ID", "TRIGGER",
        "ACTION",  "TZOFFSETFROM", "TZOFFSETTO", "TZID",          "REPEAT",
    };
    for (const char* n : NEEDED)
        if (name == n) return true;
    return false;
}

void note_repair(ScannedCalendar& cal, const std::string& what, const std::string& example,
                 int line) {
    for (Repair& r : cal.repairs)
        if (r.what == what) {
            ++r.count;
            return;
        }
    cal.repairs.push_back({what, example, line, 1});
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A duration as calendar programs write it, upper case: "-P300S" (calcurse) lacks the T
// that RFC 5545 puts before hours, minutes and seconds. With an H or an S in it the
// meaning is plain; a lone "P15M" could be months, and is left for libical to refuse.
// Returns the repaired text, or the text itself.
std::string repaired_duration(const std::string& value, bool& repaired) {
    repaired = false;
    std::string v;
    for (char c : value) v += upper(c);
    std::size_t at = 0;
    if (at < v.size() && (v[at] == '+' || v[at] == '-')) ++at;
    if (at >= v.size() || v[at] != 'P' || v.find('T') != std::string::npos) return v;
    ++at;
    // The date part: weeks and days.
    std::size_t time_at = std::string::npos;
    bool hour_or_second = false;
    for (std::size_t i = at; i < v.size();) {
        std::size_t j = i;
        while (j < v.size() && v[j] >= '0' && v[j] <= '9') ++j;
        if (j == i || j == v.size()) return v;
        const char unit = v[j];
        if (unit == 'H' || unit == 'M' || unit == 'S') {
            if (time_at == std::string::npos) time_at = i;
            if (unit != 'M') hour_or_second = true;
        } else if ((unit != 'W' && unit != 'D') || time_at != std::string::npos) {
            return v;
        }
        i = j + 1;
    }
    if (time_at == std::string::npos || !hour_or_second) return v;
    repaired = true;
    return v.substr(0, time_at) + "T" + v.substr(time_at);
}

// The range of each numeric rule part: {lowest, highest, also negative, libical's room}.
struct PartRange {
    const char* name;
    int lo, hi;
    bool negative;
    int room;
};
constexpr PartRange RULE_LISTS[] = {
    {"BYSECOND", 0, 60, false, ICAL_BY_SECOND_SIZE},
    {"BYMINUTE", 0, 59, false, ICAL_BY_MINUTE_SIZE},
    {"BYHOUR", 0, 23, false, ICAL_BY_HOUR_SIZE},
    {"BYMONTHDAY", 1, 31, true, ICAL_BY_MONTHDAY_SIZE},
    {"BYYEARDAY", 1, 366, true, ICAL_BY_YEARDAY_SIZE},
    {"BYWEEKNO", 1, 53, true, ICAL_BY_WEEKNO_SIZE},
    {"BYMONTH", 1, 12, false, ICAL_BY_MONTH_SIZE},
    {"BYSETPOS", 1, 366, true, ICAL_BY_SETPOS_SIZE},
};

std::string range_text(const PartRange& r) {
    std::string s = std::to_string(r.lo) + " to " + std::to_string(r.hi);
    if (r.negative) s += ", or -" + std::to_string(r.hi) + " to -1";
    return s;
}

bool weekday_name(std::string_view s) {
    for (const Weekday& d : WEEKDAYS)
        if (s == d.code) return true;
    return false;
}

// Checks every number of an RRULE value and gives libical a text it holds:
// an INTERVAL past its 16 bits is kept in `cl.interval` and handed over as 1, a COUNT past
// an int as the largest int (no rule reaches that within 1980-2079 at a daily pace or
// slower, and faster ones are never looked through). Throws ScanFault for a number with
// no meaning.
std::string checked_rule(ContentLine& cl, const std::string& value) {
    const auto fault = [&](const std::string& what) {
        return ScanFault{cl.line, cl.name + ": " + what};
    };
    std::string out;
    std::size_t at = 0;
    while (at <= value.size()) {
        std::size_t end = value.find(';', at);
        if (end == std::string::npos) end = value.size();
        std::string part = value.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = part.find('=');
        std::string key;
        for (std::size_t k = 0; k < (eq == std::string::npos ? part.size() : eq); ++k)
            key += upper(part[k]);
        const std::string val = eq == std::string::npos ? "" : part.substr(eq + 1);
        if (key == "INTERVAL" || key == "COUNT") {
            if (!all_digits(val) || val.find_first_not_of('0') == std::string::npos)
                throw fault(key + "=" + val + " is not a whole number of 1 or more");
            const std::string digits = val.substr(val.find_first_not_of('0'));
            const long long n = digits.size() > 18 ? LLONG_MAX : std::atoll(digits.c_str());
            if (key == "INTERVAL" && n > MAX_LIBICAL_INTERVAL) {
                cl.interval = n;
                part = "INTERVAL=1";
            } else if (key == "COUNT" && n > INT_MAX) {
                part = "COUNT=" + std::to_string(INT_MAX);
            }
        } else if (key == "BYDAY") {
            int listed = 0;
            for (std::size_t i = 0; i <= val.size(); ++listed) {
                std::size_t j = val.find(',', i);
                if (j == std::string::npos) j = val.size();
                std::string item;
                for (std::size_t k = i; k < j; ++k) item += upper(val[k]);
                i = j + 1;
                if (item.size() < 2 ||
                    !weekday_name(std::string_view(item).substr(item.size() - 2)))
                    throw fault("BYDAY=" + val + " holds \"" + item + "\", not a weekday");
                std::string_view n = std::string_view(item).substr(0, item.size() - 2);
                if (!n.empty() && (n[0] == '+' || n[0] == '-')) n.remove_prefix(1);
                if (!n.empty() &&
                    (!all_digits(n) || n.size() > 2 || std::atoi(std::string(n).c_str()) < 1 ||
                     std::atoi(std::string(n).c_str()) > 53))
                    throw fault("BYDAY=" + val + ": \"" + item +
                                "\" is out of range (1 to 53, or -53 to -1 before the weekday)");
            }
            if (listed >= ICAL_BY_DAY_SIZE) throw fault("BYDAY lists too many days");
        } else {
            for (const PartRange& r : RULE_LISTS) {
                if (key != r.name) continue;
                int listed = 0;
                for (std::size_t i = 0; i <= val.size(); ++listed) {
                    std::size_t j = val.find(',', i);
                    if (j == std::string::npos) j = val.size();
                    std::string_view item = std::string_view(val).substr(i, j - i);
                    i = j + 1;
                    bool minus = false;
                    if (!item.empty() && (item[0] == '+' || item[0] == '-')) {
                        minus = item[0] == '-';
                        item.remove_prefix(1);
                    }
                    const int n = all_digits(item) && item.size() <= 4
                                      ? std::atoi(std::string(item).c_str())
                                      : -1;
                    if (n < r.lo || n > r.hi || (minus && (!r.negative || n == 0)))
                        throw fault(key + "=" + val + " is out of range (" + range_text(r) + ")");
                }
                if (listed >= r.room) throw fault(key + " lists too many values");
            }
        }
        if (!out.empty()) out += ';';
        out += part;
    }
    return out;
}

}  // namespace

ScannedCalendar scan_calendar(const std::string& text) {
    if (text.size() > MAX_CALENDAR_BYTES)
        throw ScanFault{
            1, "the file is larger than " + std::to_string(MAX_CALENDAR_BYTES >> 20) + " MiB"};
    ScannedCalendar cal;
    // Windows programs begin a UTF-8 text with a byte order mark, which is no character.
    const std::string_view BOM = "\xEF\xBB\xBF";
    cal.lines = unfold(text.starts_with(BOM) ? text.substr(BOM.size()) : text);
    if (cal.lines.empty()) throw ScanFault{1, "the file is empty"};
    std::vector<std::size_t> open;  // indexes into cal.components
    int last_line = 1;
    for (std::size_t i = 0; i < cal.lines.size(); ++i) {
        ContentLine& cl = cal.lines[i];
        last_line = cl.line;
        std::size_t value_at = 0;
        cl.name = line_name(cl, value_at);
        if (cl.name == "BEGIN") {
            const std::string name = component_name(cl, value_at);
            if (open.empty() && name != "VCALENDAR")
                throw ScanFault{
                    cl.line, i == 0
                                 ? "not an iCalendar file (it does not begin with BEGIN:VCALENDAR)"
                                 : "BEGIN:" + name + " outside BEGIN:VCALENDAR ... END:VCALENDAR"};
            if (!open.empty() && name == "VCALENDAR")
                throw ScanFault{cl.line, "BEGIN:VCALENDAR inside another component"};
            if (static_cast<int>(open.size()) >= MAX_NESTING)
                throw ScanFault{cl.line, "components nested more than " +
                                             std::to_string(MAX_NESTING) + " deep"};
            open.push_back(cal.components.size());
            cal.components.push_back({name, cl.line, {}});
        } else if (cl.name == "END") {
            const std::string name = component_name(cl, value_at);
            if (open.empty()) throw ScanFault{cl.line, "END:" + name + " without a BEGIN:" + name};
            const ScannedComponent& top = cal.components[open.back()];
            if (top.name != name)
                throw ScanFault{cl.line, "END:" + name + ", but BEGIN:" + top.name + " of line " +
                                             std::to_string(top.begin_line) + " is still open"};
            open.pop_back();
        } else {
            if (open.empty())
                throw ScanFault{
                    cl.line, i == 0
                                 ? "not an iCalendar file (it does not begin with BEGIN:VCALENDAR)"
                                 : cl.name + " outside BEGIN:VCALENDAR ... END:VCALENDAR"};
            ContentLine& line = cal.lines[i];
            const std::string value = line.text.substr(value_at);
            if (value.empty() && !empty_refused(line.name)) {
                line.empty = true;
                continue;
            }
            if (line.name == "TRIGGER" || line.name == "DURATION") {
                bool repaired = false;
                const std::string fixed = repaired_duration(value, repaired);
                // Any case is allowed ("-pt15m"), but libical reads upper case only.
                if (fixed != value) line.text = line.text.substr(0, value_at) + fixed;
                if (repaired)
                    note_repair(cal, "a duration without its T",
                                line.name + ":" + value + " read as " + fixed, line.line);
            }
            if (line.name == "RRULE")
                line.text = line.text.substr(0, value_at) + checked_rule(line, value);
            cal.components[open.back()].properties.push_back(i);
        }
    }
    if (!open.empty()) {
        const ScannedComponent& top = cal.components[open.back()];
        throw ScanFault{last_line, "the file ends inside BEGIN:" + top.name + " of line " +
                                       std::to_string(top.begin_line) + " (no END:" + top.name +
                                       ")"};
    }
    cal.unfolded.reserve(text.size());
    for (const ContentLine& cl : cal.lines) {
        if (cl.empty) continue;
        cal.unfolded += cl.text;
        cal.unfolded += "\r\n";
    }
    return cal;
}

}  // namespace memora::ical
