// memora-ical agenda: the reminders of the coming days, one line each, as the main screen
// shows them (for shell prompts, cron mail and status bars), or the same range as
// iCalendar.
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "ical/event_out.h"
#include "ical/occurrences.h"
#include "ical/text.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/list_line.h"
#include "model/times.h"

namespace memora::ical {

namespace {

// Turns a span of days of the active reminder file into text on standard output in one of four
// shapes: fixed columns, a user's format, JSON Lines or iCalendar. agenda_command reads the
// options, checks the format text, and only then opens the data directory, loads the reminders and
// collects their occurrences in the range. Each occurrence pairs a reminder with one day, and the
// helpers here take the date from the occurrence and the rest from the reminder. The output is
// gathered in one string and written at the end, so an error raised before that prints no part of
// an agenda.
constexpr const char* USAGE =
    "Usage: memora-ical [-C DIR] [-f NAME] agenda [--days N] [--from DATE]\n"
    "                   [--format FORMAT | --json | --ics]\n"
    "The reminders from today (or DATE) for N days (default 7), one line each, in memora's\n"
    "order: the long date in the date order memora is set to, the time as it was stored\n"
    "with the reminder (memora's time setting changes only new ones) and note 1, in fixed\n"
    "columns, as the main screen lists them.\n"
    "\n"
    "  -d, --days N      how many days (1 to 3660)\n"
    "      --from DATE   the first day: a short date as memora takes it (12/28/26, or\n"
    "                    28/12/26 in the European order) or YYYY-MM-DD\n"
    "      --format FORMAT\n"
    "                    each occurrence as FORMAT, with {date} {isodate} {longdate}\n"
    "                    {time} {time24} {note1} {note2} {note3} {notes} {kind} {warning};\n"
    "                    \\t is a TAB, \\n a new line, {{ and }} braces\n"
    "      --json        each occurrence as one JSON object on a line of its own\n"
    "      --ics         print the range as iCalendar, one event a day it falls on\n"
    "  -C, --directory DIR, -f, --file NAME, -h, --help   as for every command\n";

// Values above any character code, so the option callback cannot confuse a long-only option with a
// letter such as 'd'.
constexpr int OPT_FROM = 1000, OPT_ICS = 1001, OPT_FORMAT = 1002, OPT_JSON = 1003;

// --from: memora's short date in the configured order, or an ISO date for scripts.
double from_date(const std::string& text, const Config& cfg) {
    // The ISO form is tried first. Text of that shape which names no real day goes straight to the
    // error and is not tried again as a short date.
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c catches a tail: "2026-12-28x" converts four items, not three. The length test
    // demands the zeros as well, since "2026-1-5" also converts three items but has 8 characters,
    // and so is left to the short-date reader.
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
        // A copy, so that changing the date and kind for one day leaves the loaded reminder as it
        // is for its other occurrences.
        Reminder day = *o.rem;
        day.date = o.date;
        day.kind = ONE_TIME_CODE;
        day.status = "ON";
        const DateTexts t = SER2DATE(o.date, DATEFMT_US);
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", t.year, t.month, t.day);
        // The day is added to the UID because calendar readers take events with the same UID for
        // one event. A daily reminder listed on three days would otherwise collapse into one; with
        // the suffix they end in, say, -20261228, -20261229 and -20261230.
        ComponentPtr event =
            reminder_event(day, reminder_uid(*o.rem) + "-" + stamp, today, std::time(nullptr));
        // reminder_event can give back no event; that occurrence is then left out of the calendar.
        if (event) events.push_back(std::move(event));
    }
    return calendar_text(events);
}

// Note 1 without memora's marker that more notes follow: the notes come as fields of
// their own.
std::string bare_note1(const Reminder& rem) { return without_more_mark(rem.note1); }

std::string iso_date(double date) {
    // The date order passed here does not matter: only the year, month and day numbers are used,
    // so the result is the same under every date setting.
    const DateTexts t = SER2DATE(date, DATEFMT_US);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

// "14:05", or "" for a reminder without a time.
std::string time24(const Reminder& rem) {
    // The stored text, not the fraction, decides whether there is a time, so a reminder without
    // one does not come out as "00:00".
    if (rem.timeText.empty()) return "";
    // Minute 845 of the day gives 845 / 60 = 14 and 845 % 60 = 5, so "14:05".
    const int m = minute_of_day(rem.timeFraction);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m / 60, m % 60);
    return buf;
}

// The value of one --format field, UTF-8; nothing for a name no field has.
std::optional<std::string> field(const std::string& name, const Occurrence& o, const Config& cfg) {
    const Reminder& rem = *o.rem;
    if (name == "date") return SER2DATE(o.date, cfg.DATEFMT).SHORTDATE;
    if (name == "isodate") return iso_date(o.date);
    if (name == "longdate") return long_date(SER2DATE(o.date, cfg.DATEFMT), cfg.DATEFMT);
    if (name == "time") return rem.timeText;
    if (name == "time24") return time24(rem);
    if (name == "note1") return cp437_to_utf8(bare_note1(rem));
    if (name == "note2") return cp437_to_utf8(rem.note2);
    if (name == "note3") return cp437_to_utf8(rem.note3);
    if (name == "notes") {
        std::string all = bare_note1(rem);
        for (const std::string* n : {&rem.note2, &rem.note3})
            if (!n->empty()) all += "; " + *n;
        return cp437_to_utf8(all);
    }
    if (name == "kind") return rem.kind;
    // A copy kept for a past occurrence carries PASTMARK on top of its warning minutes. Taking it
    // off gives the plain figure: PASTMARK + 15 and 15 both print as 15.
    if (name == "warning")
        return std::to_string(rem.warnMinutes >= PASTMARK ? rem.warnMinutes - PASTMARK
                                                          : rem.warnMinutes);
    return std::nullopt;
}

// The --format text checked once: UsageError for an unknown field or an open brace.
struct FormatPart {
    bool is_field = false;
    std::string text;  // the literal text or the field's name
};

// Splits the format into literal and field parts once, so bad text is refused before any reminder
// is read and formatted() only has to join the pieces.
std::vector<FormatPart> parse_format(const std::string& format) {
    std::vector<FormatPart> parts;
    std::string literal;
    // Every name here must also be answered by field(): formatted() dereferences that result
    // without a test, and this list is what keeps unknown names from reaching it.
    static const char* const FIELDS[] = {"date",  "isodate", "longdate", "time", "time24", "note1",
                                         "note2", "note3",   "notes",    "kind", "warning"};
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // The NUL stands for "nothing follows", so a backslash at the very end matches no escape
        // and is kept as it is.
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        // A backslash before any other character is literal too: \x stays as two characters.
        if (c == '\\' && (next == 't' || next == 'n' || next == '\\')) {
            literal += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
            ++i;
        } else if ((c == '{' && next == '{') || (c == '}' && next == '}')) {
            literal += c;
            ++i;
        } else if (c == '{') {
            // Doubled braces were taken above, so this one opens a field. "{{{date}}}" therefore
            // reads as a literal "{", the field date and a literal "}". An empty "{}" gives an
            // empty name and fails as an unknown field.
            const std::size_t close = format.find('}', i);
            if (close == std::string::npos)
                throw UsageError{"--format: a \"{\" without its \"}\" (write {{ for a brace)"};
            const std::string name = format.substr(i + 1, close - i - 1);
            bool known = false;
            for (const char* f : FIELDS) known |= name == f;
            if (!known)
                throw UsageError{"--format: no field {" + name +
                                 "} (fields: {date} {isodate} {longdate} {time} {time24} "
                                 "{note1} {note2} {note3} {notes} {kind} {warning})"};
            // The text gathered so far must go in before the field to keep the order. The clear()
            // after it is needed because a moved-from string has no specified content.
            if (!literal.empty()) parts.push_back({false, std::move(literal)});
            literal.clear();
            parts.push_back({true, name});
            // Stops on the closing brace; the loop's own step then moves past it.
            i = close;
        } else if (c == '}') {
            throw UsageError{"--format: a \"}\" without its \"{\" (write }} for a brace)"};
        } else {
            literal += c;
        }
    }
    if (!literal.empty()) parts.push_back({false, literal});
    return parts;
}

std::string formatted(const std::vector<FormatPart>& parts, const Occurrence& o,
                      const Config& cfg) {
    std::string line;
    // An empty format has no parts and still gives one blank line for each occurrence.
    for (const FormatPart& p : parts) line += p.is_field ? *field(p.text, o, cfg) : p.text;
    return line + "\n";
}

std::string json_string(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        // Plain char may be signed. Without the cast, a UTF-8 byte such as 0xC3 would be negative,
        // pass the test for control characters and be escaped, which would break the character; as
        // it is, bytes from 0x80 up are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// One occurrence as a JSON object on one line (JSON Lines), for jq and the like.
std::string json_line(const Occurrence& o, const Config& cfg) {
    const Reminder& rem = *o.rem;
    std::string line = "{\"date\":" + json_string(iso_date(o.date));
    line += ",\"time\":" + (rem.timeText.empty() ? std::string("null") : json_string(rem.timeText));
    line +=
        ",\"time24\":" + (rem.timeText.empty() ? std::string("null") : json_string(time24(rem)));
    line += ",\"kind\":" + json_string(rem.kind);
    // Written without quotes, since field() gives only a number here, so JSON readers get a number
    // and not a string.
    line += ",\"warning\":" + *field("warning", o, cfg);
    line += ",\"note1\":" + json_string(*field("note1", o, cfg));
    line += ",\"note2\":" + json_string(cp437_to_utf8(rem.note2));
    line += ",\"note3\":" + json_string(cp437_to_utf8(rem.note3));
    line += ",\"shortdate\":" + json_string(SER2DATE(o.date, cfg.DATEFMT).SHORTDATE);
    return line + "}\n";
}

}  // namespace

int agenda_command(CommandArgs& args) {
    int days = 7;
    std::string from;
    bool ics = false, json = false;
    std::optional<std::string> format;
    const OptionTable table{"d:",
                            {{"days", required_argument, nullptr, 'd'},
                             {"from", required_argument, nullptr, OPT_FROM},
                             {"ics", no_argument, nullptr, OPT_ICS},
                             {"format", required_argument, nullptr, OPT_FORMAT},
                             {"json", no_argument, nullptr, OPT_JSON}}};
    const auto operands = parse_command_line(args, table, USAGE, [&](int c, const char* arg) {
        if (c == 'd') days = number_option("--days", arg, 1, 3660);
        if (c == OPT_FROM) from = arg;
        if (c == OPT_ICS) ics = true;
        if (c == OPT_FORMAT) format = arg;
        if (c == OPT_JSON) json = true;
    });
    if (!operands.empty()) throw UsageError{"agenda takes no argument \"" + operands[0] + "\""};
    // Each flag counts as 0 or 1, so a sum above 1 means two shapes were asked for. The format is
    // counted by its presence, not its text, so an empty --format still conflicts with --json.
    if (ics + json + format.has_value() > 1)
        throw UsageError{"agenda takes one of --format, --json and --ics"};
    const std::vector<FormatPart> parts =
        format ? parse_format(*format) : std::vector<FormatPart>{};

    DataDir data(args.common);
    data.require_files();
    const double today = data.today();
    // An empty --from counts as not given, and the range starts today.
    const double first = from.empty() ? today : from_date(from, data.config());
    ReminderBook book = data.load();
    const std::vector<Occurrence> list = occurrences_in_range(book, today, first, days);
    std::string out;
    if (ics) {
        out = agenda_ics(list, today);
    } else if (format) {
        for (const Occurrence& o : list) out += formatted(parts, o, data.config());
    } else if (json) {
        for (const Occurrence& o : list) out += json_line(o, data.config());
    } else {
        for (const Occurrence& o : list)
            out += cp437_to_utf8(list_line_text(list_line(*o.rem, o.date, data.config()))) + "\n";
    }
    // The flush is part of the test because a full disk may show only when stdio empties its
    // buffer. An agenda with no lines passes: 0 bytes asked for and 0 written.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        throw Failure{"cannot write the agenda to standard output"};
    return EXIT_OK;
}

}  // namespace memora::ical
