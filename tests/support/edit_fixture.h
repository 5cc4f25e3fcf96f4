// Reminder-file fixtures for the edit, reference-list and delete tests: records written
// the way the reminder file holds them (nine CR LF lines, line 1 the date plus one).
#pragma once
#include <string>
#include <vector>

#include "tests/support/reminders.h"

namespace memora::testing {

struct Rec {
    double date = THU_7_MAR_96;
    std::string fraction = "0";  // the time fraction as the file writes it: ".375"
    std::string timeText;
    int warn = 0;
    std::string kind = "YR";
    std::string status = "ON";
    std::string note1 = "Note", note2, note3;
};

inline std::string rec_number(double v) {
    const long n = static_cast<long>(v);
    return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

inline std::string rec_text(const Rec& r) {
    const std::string crlf = "\r\n";
    return rec_number(r.date + 1) + crlf + " " + r.fraction + " " + crlf + r.timeText + crlf +
           rec_number(r.warn) + crlf + r.kind + crlf + r.status + crlf + r.note1 + crlf + r.note2 +
           crlf + r.note3 + crlf;
}

inline std::string file_text(const std::vector<Rec>& recs) {
    std::string bytes;
    for (const Rec& r : recs) bytes += rec_text(r);
    return bytes;
}

}  // namespace memora::testing
