// memora-ical agenda: the reminders of the coming days, one line each, as the main screen
// shows them (for shell prompts, cron mail and status bars), or the same range as
// iCalendar.
#include <cstdio>
#include <ctime>
#include <string>

#include "cli/commands.h"
#include "ical/event_out.h"
#include "ical/occurrences.h"
#include "ical/text.h"
#include "model/calendar.h"

namespace memora::ical {

namespace {

constexpr const char* USAGE =
    "Usage: memora-ical [-C DIR] [-f NAME] agenda [--days N] [--from DATE] [--ics]\n"
    "The reminders from today (or DATE) for N days (default 7), one line each, in the\n"
    "date order and time format memora is set to, in memora's order.\n"
    "\n"
    "  -d, --days N      how many days (1 to 3660)\n"
    "      --from DATE   the first day: a short date as memora takes it (12/28/26, or\n"
    "                    28/12/26 in the European order) or YYYY-MM-DD\n"
    "      --ics         print the range as iCalendar, one event a day it falls on\n"
    "  -C, --directory DIR, -f, --file NAME, -h, --help   as for every command\n";

constexpr int OPT_FROM = 1000, OPT_ICS = 1001;

// The list line's columns on the main screen: the long date at 4, the time at 23 (a
// six-character 12-hour text one column earlier, at 22), the note at 30, up to 72.
constexpr int DATE_COL = 4, TIME_COL = 23, NOTE_COL = 30, NOTE_END = 72;

void put_at(std::string& line, int col, const std::string& text) {
    const auto at = static_cast<std::size_t>(col - DATE_COL);
    if (line.size() < at) line.resize(at, ' ');
    line.replace(at, std::min(text.size(), line.size() - at), text);
    if (line.size() < at + text.size()) line += text.substr(line.size() - at);
}

// The main screen's list line for a reminder on `date`, without the column rules, in
// code page 437 bytes, trailing blanks dropped.
std::string agenda_line(const Reminder& rem, double date, const Config& cfg) {
    std::string line;
    put_at(line, DATE_COL, long_date(SER2DATE(date, cfg.DATEFMT), cfg.DATEFMT));
    if (!rem.timeText.empty()) {
        const bool wide = cfg.TIMEFMT == 12 && rem.timeText.size() >= 6;
        put_at(line, wide ? TIME_COL - 1 : TIME_COL, rem.timeText);
    }
    put_at(line, NOTE_COL, rem.note1.substr(0, NOTE_END - NOTE_COL));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// --from: memora's short date in the configured order, or an ISO date for scripts.
double from_date(const std::string& text, const Config& cfg) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3 && text.size() == 10) {
        if (auto serial = date_serial(m, d, y)) return *serial;
    } else if (auto serial = parse_date_text(text, true, cfg.DATEFMT)) {
        return *serial;
    }
    throw UsageError{"--from takes a date from 1980 to 2079, as " +
                     std::string(cfg.DATEFMT == DATEFMT_EUROPEAN ? "28/12/26" : "12/28/26") +
                     " or 2026-12-28, not \"" + text + "\""};
}

// Each occurrence as an event of its own day: the reminder's event with the date moved
// there and no repeat rule, so a reader shows exactly the listed days.
std::string agenda_ics(const std::vector<Occurrence>& list, double today) {
    std::vector<ComponentPtr> events;
    for (const Occurrence& o : list) {
        Reminder day = *o.rem;
        day.date = o.date;
        day.kind = "OT";
        day.status = "ON";
        const DateTexts t = SER2DATE(o.date, DATEFMT_US);
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", t.year, t.month, t.day);
        ComponentPtr event =
            reminder_event(day, reminder_uid(*o.rem) + "-" + stamp, today, std::time(nullptr));
        if (event) events.push_back(std::move(event));
    }
    return calendar_text(events);
}

}  // namespace

int agenda_command(CommandArgs& args) {
    int days = 7;
    std::string from;
    bool ics = false;
    const OptionTable table{"d:",
                            {{"days", required_argument, nullptr, 'd'},
                             {"from", required_argument, nullptr, OPT_FROM},
                             {"ics", no_argument, nullptr, OPT_ICS}}};
    const auto operands = parse_command_line(args, table, USAGE, [&](int c, const char* arg) {
        if (c == 'd') days = number_option("--days", arg, 1, 3660);
        if (c == OPT_FROM) from = arg;
        if (c == OPT_ICS) ics = true;
    });
    if (!operands.empty()) throw UsageError{"agenda takes no argument \"" + operands[0] + "\""};

    DataDir data(args.common);
    const double today = data.today();
    const double first = from.empty() ? today : from_date(from, data.config());
    ReminderBook book = data.load();
    const std::vector<Occurrence> list = occurrences_in_range(book, today, first, days);
    std::string out;
    if (ics) {
        out = agenda_ics(list, today);
    } else {
        for (const Occurrence& o : list)
            out += cp437_to_utf8(agenda_line(*o.rem, o.date, data.config())) + "\n";
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        throw Failure{"cannot write the agenda to standard output"};
    return EXIT_OK;
}

}  // namespace memora::ical
