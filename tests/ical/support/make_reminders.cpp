// ical_make_reminders: writes a reminder file from a plain table, for the scripts that
// need a data directory with known reminders. One reminder a line on standard input:
//
//   M/D/YY|TIME|WARN|KIND|STATUS|NOTE1|NOTE2|NOTE3
//
// TIME as memora shows it ("9:30A", "12:00P", "13:30") or empty for none; WARN the
// minutes (1000 and up marks a past-occurrence copy); NOTE1 as stored (with the " *"
// marker when NOTE2 is there). Texts are UTF-8 and stored in code page 437. The file
// is written sorted, as memora saves it.
//   ical_make_reminders DIR FILE.Dat < table
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ical/text.h"
#include "model/calendar.h"
#include "model/reminder_file.h"
#include "platform/files.h"

namespace {

using namespace memora;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "ical_make_reminders: %s\n", what.c_str());
    std::exit(1);
}

// Minutes after midnight of a shown time: H:MM with an optional A or P.
int minutes_of(const std::string& text) {
    int h = 0, m = 0;
    char letter = 0;
    const int got = std::sscanf(text.c_str(), "%d:%d%c", &h, &m, &letter);
    if (got < 2) fail("bad time \"" + text + "\"");
    if (letter == 'A' && h == 12) h = 0;
    if (letter == 'P' && h != 12) h += 12;
    return 60 * h + m;
}

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string item;
    while (std::getline(in, item, '|')) f.push_back(item);
    while (f.size() < 8) f.emplace_back();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) fail("usage: ical_make_reminders DIR FILE.Dat < table");
    ReminderBook book;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = fields_of(line);
        const auto serial = parse_date_text(f[0], false, DATEFMT_US);
        if (!serial) fail("bad date \"" + f[0] + "\"");
        if (book.count == MAXSLOTS) fail("more than 600 reminders");
        Reminder& rem = (*book.table)[++book.count];
        rem.date = *serial;
        rem.timeText = f[1];
        rem.timeFraction = f[1].empty() ? 0.0f : static_cast<float>(minutes_of(f[1])) / 1440.0f;
        rem.warnMinutes = static_cast<std::int16_t>(std::atoi(f[2].c_str()));
        rem.kind = f[3];
        rem.status = f[4];
        rem.note1 = ical::utf8_to_cp437(f[5]);
        rem.note2 = ical::utf8_to_cp437(f[6]);
        rem.note3 = ical::utf8_to_cp437(f[7]);
    }
    platform::Files files(argv[1]);
    save_reminder_book(files, argv[2], book);
    return 0;
}
