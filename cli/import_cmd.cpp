// memora-ical import: the events and to-dos of a calendar file added to the active
// reminder file. One line on standard output per event says what became of it.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "ical/calendar_scan.h"
#include "ical/event_in.h"
#include "ical/text.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/reminder_file.h"
#include "model/schedule.h"
#include "model/times.h"

namespace memora::ical {

namespace {

constexpr const char* USAGE =
    "Usage: memora-ical [-C DIR] [-f NAME] import [--dry-run] FILE.ics|-\n"
    "Adds the events and to-dos of an iCalendar file (- for standard input) to the reminder\n"
    "file. Repeats that are one of memora's kinds, at the same local time, keep their kind;\n"
    "any other repeat comes in as its next occurrence, a one-time reminder. One line per\n"
    "event says what became of it, with note 1 as it is stored; the last line says when the\n"
    "reminder file was created.\n"
    "\n"
    "  -n, --dry-run   say what would happen and write nothing\n"
    "  -C, --directory DIR, -f, --file NAME, -h, --help   as for every command\n";

// The whole input, a little past the largest calendar read, so the scan can say it is too
// large without the whole of an endless stream being held.
std::string read_input(const std::string& name) {
    std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (!f) throw Failure{"cannot read " + name + ": " + std::strerror(errno)};
    std::string text;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        if (text.size() > MAX_CALENDAR_BYTES) break;
    }
    const bool failed = std::ferror(f);
    const int err = errno;
    if (f != stdin) std::fclose(f);
    if (failed) throw Failure{"cannot read " + name + ": " + std::strerror(err)};
    return text;
}

std::string kind_name(const std::string& code) {
    const Kind* kind = find_kind(code);
    return kind ? kind->name : "?";
}

// "weekly from 12/28/26 9:30A, warning 15 minutes".
std::string describe(const Reminder& rem, const Config& cfg) {
    std::string s = kind_name(rem.kind);
    s += is_repeating_kind(rem.kind) ? " from " : " on ";
    s += SER2DATE(rem.date, cfg.DATEFMT).SHORTDATE;
    if (!rem.timeText.empty()) s += " " + rem.timeText;
    if (rem.warnMinutes > 0)
        s += ", warning " + std::to_string(rem.warnMinutes) +
             (rem.warnMinutes == 1 ? " minute" : " minutes");
    return s;
}

// The date a reminder's series stands at today: a repeating reminder whose date has
// passed is where memora's next update pass moves it.
double series_date(const Reminder& rem, double today) {
    if (!is_repeating_kind(rem.kind) || rem.date >= today) return rem.date;
    return next_date(today, rem);
}

// The minute of the day of a reminder's time: the fraction read back from a file is its
// seven-digit text, which need not be the very float the import computed.
int minute_of(const Reminder& rem) { return minute_of_day(rem.timeFraction); }

// The same reminder as far as an import can tell: the same kind, time, notes and dates
// to come. The warning is left out, so a warning changed in memora since the first import
// does not bring the event in a second time.
bool same_reminder(const Reminder& a, const Reminder& b, double today) {
    return a.kind == b.kind && minute_of(a) == minute_of(b) && a.note1 == b.note1 &&
           a.note2 == b.note2 && a.note3 == b.note3 &&
           series_date(a, today) == series_date(b, today);
}

bool already_there(const ReminderBook& book, const std::vector<Reminder>& added,
                   const Reminder& rem, double today) {
    for (int i = 1; i <= book.count; ++i) {
        const Reminder& old = (*book.table)[i];
        // Past-occurrence copies are history, not the reminder itself.
        if (old.date < 1 || old.warnMinutes >= PASTMARK) continue;
        if (same_reminder(old, rem, today)) return true;
    }
    for (const Reminder& r : added)
        if (same_reminder(r, rem, today)) return true;
    return false;
}

// Note 1 as memora will hold it, for the terminal.
std::string quoted(const Reminder& rem) { return "\"" + cp437_to_utf8(rem.note1) + "\""; }

std::string reminders(int n) { return std::to_string(n) + (n == 1 ? " reminder" : " reminders"); }

// "line 12 (and 599 more): a duration without its T, TRIGGER:-P300S read as -PT300S".
std::string repair_line(const Repair& r) {
    std::string s = "read as meant: " + r.what + " (line " + std::to_string(r.line);
    if (r.count > 1) s += " and " + std::to_string(r.count - 1) + " more";
    return s + ": " + r.example + ")";
}

}  // namespace

int import_command(CommandArgs& args) {
    bool dry_run = false;
    const OptionTable table{"n", {{"dry-run", no_argument, nullptr, 'n'}}};
    const auto operands = parse_command_line(args, table, USAGE, [&](int c, const char*) {
        if (c == 'n') dry_run = true;
    });
    if (operands.size() != 1)
        throw UsageError{operands.empty() ? "import needs a calendar file (or - for standard input)"
                                          : "import takes one calendar file"};
    DataDir dir(args.common);
    const std::string& name = operands[0];
    const std::string source = name == "-" ? "standard input" : name;
    const ParsedCalendar cal = parse_calendar(read_input(name), source);

    if (!dry_run) dir.lock_for_writing();
    ReminderBook book = dir.load();
    const double today = dir.today();
    const Config& cfg = dir.config();

    std::vector<Reminder> added;
    std::vector<std::string> report;
    for (const Repair& r : cal.scan.repairs) report.push_back(repair_line(r));
    int skipped = 0, present = 0;
    const char* add_word = dry_run ? "would add" : "added";
    for (icalcomponent* event : cal.events()) {
        const EventImport in = event_reminder(cal, event, cfg, today);
        const std::string title = quoted(in.rem);
        if (in.how == ImportHow::Skipped) {
            ++skipped;
            report.push_back("skipped (" + in.reason + "): " + title + " (line " +
                             std::to_string(in.line) + ")");
            continue;
        }
        if (already_there(book, added, in.rem, today)) {
            ++present;
            report.push_back("already there: " + describe(in.rem, cfg) + " " + title);
            continue;
        }
        added.push_back(in.rem);
        if (in.how == ImportHow::Exact)
            report.push_back(std::string(add_word) + ": " + describe(in.rem, cfg) + " " + title);
        else
            report.push_back(std::string(add_word) + " as one-time (" + in.reason +
                             " cannot be kept): " + describe(in.rem, cfg) + " " + title);
        for (const std::string& remark : in.remarks) report.push_back("  " + remark);
    }

    int live = 0;
    for (int i = 1; i <= book.count; ++i)
        if ((*book.table)[i].date >= 1) ++live;
    const int wanted = static_cast<int>(added.size());
    if (live + wanted > MAXSLOTS) {
        const int fit = MAXSLOTS - live;
        throw Failure{"importing " + reminders(wanted) + " would pass the " +
                      std::to_string(MAXSLOTS) + " a file holds: " + dir.active().name + " has " +
                      std::to_string(live) + ", so " + std::to_string(fit) +
                      " fit; nothing imported"};
    }
    // Nothing is said to be added before the file is known to be writable.
    const bool new_file = !dir.reminder_file_exists();
    if (!dry_run && wanted > 0) dir.check_writable();
    for (const std::string& line : report) std::printf("%s\n", visible(line).c_str());
    // A report that cannot be written (a full disk) stops the import before it saves: what
    // was added is never left unsaid.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw Failure{std::string("cannot write to standard output") +
                      (errno ? std::string(": ") + std::strerror(errno) : "") +
                      "; nothing imported"};

    if (!dry_run && wanted > 0) {
        // Squeeze the empty slots out first, so the new reminders follow the live ones;
        // a file of one blank record has no live one to keep.
        book.count = live == 0 ? 0 : sort_and_compact(*book.table, book.count);
        for (const Reminder& rem : added) (*book.table)[++book.count] = rem;
        dir.save(book);
    }
    const char* made = !new_file || wanted == 0 ? ""
                       : dry_run                ? ", which would be created"
                                                : ", created";
    std::printf("%s%d %s, %d already there, %d skipped (%s%s)%s\n", dry_run ? "dry run: " : "",
                wanted, dry_run ? "would be added" : "added", present, skipped,
                dir.active().name.c_str(), made, dry_run ? "; nothing written" : "");
    return EXIT_OK;
}

}  // namespace memora::ical
