// export_expected_dates: the occurrences memora itself gives a reminder file, found the
// way memora finds them — the update pass run on every day of a range, as if memora were
// started each morning — one line per reminder shown on its day:
//
//   YYYY-MM-DD|HH:MM|TITLE|ALARM
//
// HH:MM empty for a reminder without a time; TITLE note 1 in UTF-8 without the " *"
// marker (the calendar's SUMMARY); ALARM the minutes before the time at which memora's
// alarm check rings (0 for none). Temporarily deleted reminders are hidden on their day,
// as on the main screen, and past-occurrence copies are never a new occurrence.
//   export_expected_dates DIR FILE.Dat YYYY-MM-DD DAYS
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ical/text.h"
#include "model/calendar.h"
#include "model/reminder_file.h"
#include "model/schedule.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace {

using namespace memora;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "export_expected_dates: %s\n", what.c_str());
    std::exit(1);
}

std::string title_of(const Reminder& rem) {
    std::string note1 = rem.note1;
    if (!rem.note2.empty() && note1.size() >= 2 && note1.compare(note1.size() - 2, 2, " *") == 0)
        note1.resize(note1.size() - 2);
    return ical::cp437_to_utf8(note1);
}

void print_occurrence(const Reminder& rem) {
    const DateTexts t = SER2DATE(rem.date, DATEFMT_US);
    char time[16] = "";
    const int minutes = static_cast<int>(std::floor(1440.0 * rem.timeFraction + 0.5));
    if (rem.timeFraction > 0)
        std::snprintf(time, sizeof time, "%02d:%02d", minutes / 60, minutes % 60);
    // The alarm rule of the main screen: a time text and a warning above 0.
    const int alarm = !rem.timeText.empty() && rem.warnMinutes > 0 ? rem.warnMinutes : 0;
    std::printf("%04d-%02d-%02d|%s|%s|%d\n", t.year, t.month, t.day, time, title_of(rem).c_str(),
                alarm);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) fail("usage: export_expected_dates DIR FILE.Dat YYYY-MM-DD DAYS");
    int year = 0, month = 0, day = 0;
    if (std::sscanf(argv[3], "%d-%d-%d", &year, &month, &day) != 3) fail("bad date");
    const int days = std::atoi(argv[4]);
    ReminderBook book;
    try {
        platform::Files files(argv[1]);
        book = load_reminder_book(files, argv[2]);
    } catch (const RuntimeError& e) {
        fail("cannot read " + std::string(argv[2]) + ": error " + std::to_string(e.number));
    }
    ReminderTable& table = *book.table;
    const double first = DATE2SER(month, day, year);
    for (double today = first; today < first + days; ++today) {
        book.count = sort_and_compact(table, update_pass(table, book.count, today));
        for (int slot = 1; slot <= book.count; ++slot) {
            const Reminder& rem = table[slot];
            if (rem.date == today && rem.warnMinutes < PASTMARK && rem.status != "TD")
                print_occurrence(rem);
        }
    }
    return 0;
}
