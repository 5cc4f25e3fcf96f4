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

// Rule INTERVALs up to this are handed to libical, which holds them in 16 bits.
inline constexpr long long MAX_LIBICAL_INTERVAL = 32767;

// One content line: its unfolded text and the physical line it began on (from 1).
struct ContentLine {
    std::string text;
    int line = 0;
    std::string name;  // the property name, upper case ("DTSTART"; "BEGIN" and "END" too)
    // An empty text value ("DESCRIPTION:"): the property is not handed to libical, which
    // refuses it, and reads as absent.
    bool empty = false;
    // An RRULE's INTERVAL past MAX_LIBICAL_INTERVAL, as written; libical is handed 1, so
    // whoever reads the rule must take this one (0: the INTERVAL is libical's).
    long long interval = 0;
};

// A common malformed form that was read as it plainly means: its kind, the first one met
// and what it was read as ("TRIGGER:-P300S read as -PT300S"), its line and how many times.
struct Repair {
    std::string what;
    std::string example;
    int line = 0;
    int count = 0;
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
    std::string unfolded;  // the content lines joined by CR LF, for libical (empty ones left out)
    std::vector<Repair> repairs;  // one for each kind of repair, in the order first met
};

// A fault found by the scan: the line and what is wrong there.
struct ScanFault {
    int line = 0;
    std::string what;
};

// Unfolds and checks the text; throws ScanFault for the first structural fault. A UTF-8
// byte order mark at the start is passed over; the malformed forms that real programs
// write and that have one plain meaning are repaired (see `repairs`); the numbers of every
// RRULE are range-checked.
ScannedCalendar scan_calendar(const std::string& text);

}  // namespace memora::ical
