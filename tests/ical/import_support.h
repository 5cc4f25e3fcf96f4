// What the import tests share: a calendar text from lines, the local zone fixed for the
// whole test program, and a day serial from a date.
#pragma once
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "model/calendar.h"

namespace memora::ical::test {

// The lines joined with CR LF, as every calendar program writes them.
inline std::string ics(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// One VEVENT with these lines inside a VCALENDAR.
inline std::string one_event(const std::vector<std::string>& body,
                             const std::string& component = "VEVENT") {
    std::vector<std::string> lines = {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//test//EN",
                                      "BEGIN:" + component, "UID:test-1"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("END:" + component);
    lines.push_back("END:VCALENDAR");
    return ics(lines);
}

// Local time is Berlin's for every import test: far enough from New York and UTC that a
// missed conversion shows, and with its own summer time.
inline void berlin_time() {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
}

inline double serial(int month, int day, int year) { return DATE2SER(month, day, year); }

// Today in every import test: Sunday 20 December 2026.
inline const double TODAY = DATE2SER(12, 20, 2026);

}  // namespace memora::ical::test
