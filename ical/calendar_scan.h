// The first look at an .ics text, before libical parses it: the physical lines unfolded
// into content lines, each with the number of the line it began on, and the nesting of
// BEGIN/END checked. libical is lenient and forgets line numbers; this scan is what lets
// every message about a bad file name the line, and it refuses what libical would
// otherwise swallow (binary bytes, huge lines, unbalanced or absurdly deep components).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace memora::ical {

inline constexpr std::size_t MAX_CALENDAR_BYTES = 32u
                                                  << 20;  // a year of a busy calendar is a few MiB
inline constexpr std::size_t MAX_LINE_BYTES = 64u << 10;  // an unfolded content line
inline constexpr int MAX_NESTING = 8;                     // VCALENDAR > VTIMEZONE > STANDARD is 3

// One content line: its unfolded text and the physical line it began on (from 1).
struct ContentLine {
    std::string text;
    int line = 0;
    std::string name;  // the property name, upper case ("DTSTART"; "BEGIN" and "END" too)
};

// One BEGIN ... END, in the order the BEGINs appear in the file.
struct ScannedComponent {
    std::string name;  // upper case ("VEVENT")
    int begin_line = 0;
    std::vector<std::size_t> properties;  // indexes into ScannedCalendar::lines, own ones only
};

struct ScannedCalendar {
    std::vector<ContentLine> lines;            // BEGIN and END lines included
    std::vector<ScannedComponent> components;  // document order
    std::string unfolded;                      // the content lines joined by CR LF, for libical
};

// A fault found by the scan: the line and what is wrong there.
struct ScanFault {
    int line = 0;
    std::string what;
};

// Unfolds and checks the text; throws ScanFault for the first structural fault.
ScannedCalendar scan_calendar(const std::string& text);

}  // namespace memora::ical
