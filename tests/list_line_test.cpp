// The list line as text (memora-ical agenda's line): each field at the main screen's
// column, a wide 12-hour time one column to the left, and a text too long for its column
// cut before the next one, so an edited file cannot push the note out of place.
#include "model/list_line.h"

#include <gtest/gtest.h>

#include "model/calendar.h"

namespace memora {
namespace {

Config with_hours(int timeFormat, int dateFormat) {
    Config cfg;
    cfg.TIMEFMT = timeFormat;
    cfg.DATEFMT = dateFormat;
    return cfg;
}

TEST(ListLineText, PutsEachFieldInItsColumn) {
    struct Case {
        const char* time;
        const char* note;
        int timeFormat, dateFormat;
        const char* line;
    };
    const Case cases[] = {
        {"9:30A", "Dentist *", 12, DATEFMT_US, "Mon-Dec 28, 2026   9:30A  Dentist *"},
        {"12:30P", "Board", 12, DATEFMT_US, "Mon-Dec 28, 2026  12:30P  Board"},
        {"12:30P", "Board", 24, DATEFMT_EUROPEAN, "Mon-28 Dec, 2026   12:30P Board"},
        {"14:00", "   spaced   ", 24, DATEFMT_US, "Mon-Dec 28, 2026   14:00     spaced"},
        {"", "Weekly review", 12, DATEFMT_US, "Mon-Dec 28, 2026          Weekly review"},
        {"11:45PMLONGTEXT", "Odd time", 12, DATEFMT_US, "Mon-Dec 28, 2026  11:45PM Odd time"},
        {"11:45PMLONGTEXT", "Odd time", 24, DATEFMT_US, "Mon-Dec 28, 2026   11:45P Odd time"},
        {"", "Board, fourth Monday, a note much longer than the column holds", 12, DATEFMT_US,
         "Mon-Dec 28, 2026          Board, fourth Monday, a note much longer t"},
    };
    const double day = *date_serial(12, 28, 2026);
    for (const Case& c : cases) {
        Reminder rem;
        rem.date = day + 7;  // the occurrence's date is shown, not the reminder's
        rem.timeText = c.time;
        rem.note1 = c.note;
        const ListLine line = list_line(rem, day, with_hours(c.timeFormat, c.dateFormat));
        EXPECT_EQ(list_line_text(line), c.line) << c.time << " " << c.note;
    }
}

}  // namespace
}  // namespace memora
