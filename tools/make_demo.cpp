// Writes the files shipped in the distribution folder: "ActFile.Dat" naming Personal.Dat,
// and "Demo.Dat" with a few sample reminders of every kind, dated from today.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/dates.h"
#include "core/run.h"
#include "core/store.h"
#include "core/update.h"
#include "model/active_file.h"
#include "model/kinds.h"
#include "model/reminder.h"
#include "model/reminder_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/script/script_platform.h"

int main(int argc, char** argv) {
    using namespace memora;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];

    // A run on a private clock set to today, so the weekday kinds get their real dates.
    platform::script::ScriptPlatform io;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    io.clock.set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 9 * 3600);
    Run r{io};
    SETTODAY(r);
    const double today = r.TODAY;

    // The kinds by their rule in the table of kinds; the last weekday is Friday's.
    const Kind& lastFriday = kind_of(Rule::LastWeekday, 5);
    struct Sample {
        double date;
        int minutes;  // 0 = no time
        const char* timeText;
        int warn;
        const Kind& kind;
        const char* note1;
        const char* note2;
        const char* note3;
    };
    const Sample samples[] = {
        {today, 10 * 60, "10:00A", 15, kind_of(Rule::OneTime), "Dentist - Dr. Brown *",
         "Bring the insurance card", "Room 204, second floor"},
        {today + 2, 0, "", 0, kind_of(Rule::Annual), "Anniversary - book a table", "", ""},
        {today + 5, 14 * 60 + 30, "2:30P", 10, kind_of(Rule::Monthly), "Book club meeting", "", ""},
        {today + 7, 0, "", 0, kind_of(Rule::EveryTwoWeeks), "Pay day", "", ""},
        {today + 1, 8 * 60, "8:00A", 5, kind_of(Rule::Weekly), "Team stand-up *",
         "Bring the weekly figures", ""},
        {LASTWKDAY(r, lastFriday.code), 16 * 60, "4:00P", 30, lastFriday,
         "Submit the monthly report", "", ""},
        {today + 30, 0, "", 0, kind_of(Rule::OneTime), "Renew the car insurance", "", ""},
    };
    int n = 0;
    for (const Sample& s : samples) {
        Reminder& rem = r.table[++n];
        rem.date = s.date;
        rem.timeFraction = static_cast<float>(s.minutes) / 1440.0f;
        rem.timeText = s.timeText;
        rem.warnMinutes = static_cast<std::int16_t>(s.warn);
        rem.kind = s.kind.code;
        rem.status = "ON";
        rem.note1 = s.note1;
        rem.note2 = s.note2;
        rem.note3 = s.note3;
    }
    // The table's order is date and time.
    r.RECCOUNT = n;
    std::stable_sort(r.table.begin() + 1, r.table.begin() + 1 + n,
                     [](const Reminder& a, const Reminder& b) {
                         return a.date + a.timeFraction < b.date + b.timeFraction;
                     });
    // Both through the files the program itself writes with, the record by the code that
    // records a choice of file, so the folder holds exactly what memora would.
    platform::Files dist(dir);
    try {
        dist.replace("Demo.Dat", format_reminder_file(r.table, n));
        write_active_file(dist, REMINDER_FILES[0].name, 0);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "make_demo: cannot write into %s (run-time error %d)\n", dir.c_str(),
                     e.number);
        return 1;
    }
    return 0;
}
