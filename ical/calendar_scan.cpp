// The line scan of an .ics text.
#include "ical/calendar_scan.h"

#include <cstdio>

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

}  // namespace

ScannedCalendar scan_calendar(const std::string& text) {
    if (text.size() > MAX_CALENDAR_BYTES)
        throw ScanFault{
            1, "the file is larger than " + std::to_string(MAX_CALENDAR_BYTES >> 20) + " MiB"};
    ScannedCalendar cal;
    cal.lines = unfold(text);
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
        cal.unfolded += cl.text;
        cal.unfolded += "\r\n";
    }
    return cal;
}

}  // namespace memora::ical
