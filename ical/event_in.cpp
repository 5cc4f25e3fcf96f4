// One VEVENT or VTODO as a reminder: its date and time in local time, its kind, its
// warning and its texts. docs/import.md says what becomes of each form and why.
#include "ical/event_in.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ical/recurrence_in.h"
#include "ical/series.h"
#include "ical/text.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/schedule.h"
#include "model/times.h"

namespace memora::ical {

namespace {

constexpr std::size_t NOTE1_PLACES = 40, DETAIL_PLACES = 44;
constexpr int MAX_WARNING = 999;  // memora's warning field holds three digits

// The typographic quotes and dashes phones put into names ("Anna’s birthday") have no
// code page 437 byte; their plain forms read the same.
std::string plain_punctuation(const std::string& utf8) {
    static constexpr const char* PLAIN[][2] = {
        {"\u2018", "'"},  {"\u2019", "'"}, {"\u201A", "'"}, {"\u201C", "\""},  {"\u201D", "\""},
        {"\u201E", "\""}, {"\u2013", "-"}, {"\u2014", "-"}, {"\u2026", "..."},
    };
    std::string out = utf8;
    for (const auto& [fancy, plain] : PLAIN) {
        const std::string from(fancy);
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 1))
            out.replace(at, from.size(), plain);
    }
    return out;
}

// A text as the reminder file can hold it: code page 437 on one line. A control character
// of the text (a TAB, a stray CR) becomes a blank; the glyphs of the bytes below 32 (a
// smiley, an arrow) are those bytes, as memora shows them, except the two that would end
// the file's line, which become '?'.
std::string note_text(const std::string& utf8, bool& lossy, bool& controls) {
    std::string clean = plain_punctuation(utf8);
    for (char& c : clean) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) {
            controls |= c == '\n' || c == '\r';
            c = ' ';
        }
    }
    std::string text = utf8_to_cp437(clean, &lossy);
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = '?';
            lossy = true;
        }
    }
    return text;
}

// Cuts a note to its places, with a remark when something was lost.
std::string cut(std::string text, std::size_t places, const char* which,
                std::vector<std::string>& remarks) {
    if (text.size() > places) {
        remarks.push_back(std::string(which) + " cut to " + std::to_string(places) + " characters");
        text.resize(places);
    }
    return text;
}

// The time zone of a TZID: the file's own VTIMEZONE first, then the system's zone of
// that name (libical reads the Olson database).
icaltimezone* find_zone(icalcomponent* event, const char* tzid) {
    for (icalcomponent* c = icalcomponent_get_parent(event); c; c = icalcomponent_get_parent(c)) {
        if (icalcomponent_isa(c) != ICAL_VCALENDAR_COMPONENT) continue;
        if (icaltimezone* z = icalcomponent_get_timezone(c, tzid)) return z;
        break;
    }
    if (icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return z;
    // Older calendar programs put a path of their own before the Olson name
    // ("/mozilla.org/20050126_1/America/New_York"): try each tail of it.
    for (const char* at = tzid; at && *at; at = std::strchr(at + 1, '/')) {
        const char* name = *at == '/' ? at + 1 : at;
        if (icaltimezone* z = icaltimezone_get_builtin_timezone(name)) return z;
    }
    return nullptr;
}

// The zone of a date-time property: UTC, its TZID's, or none (floating or a date); false
// for a TZID that names no zone.
bool zone_of(icalcomponent* event, icalproperty* p, icaltimetype t, const icaltimezone*& zone) {
    zone = nullptr;
    if (t.is_date) return true;
    if (icaltime_is_utc(t)) {
        zone = icaltimezone_get_utc_timezone();
        return true;
    }
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    if (!tzid || !icalparameter_get_tzid(tzid)) return true;
    zone = find_zone(event, icalparameter_get_tzid(tzid));
    return zone != nullptr;
}

// The moment of a date-time property, in seconds (a floating one as if it were UTC, which
// keeps differences between floating times right).
std::optional<long long> moment_of(icalcomponent* event, icalproperty* p, icaltimetype t) {
    const icaltimezone* zone = nullptr;
    if (icaltime_is_null_time(t) || !zone_of(event, p, t, zone)) return std::nullopt;
    if (!zone) zone = icaltimezone_get_utc_timezone();
    return static_cast<long long>(icaltime_as_timet_with_zone(t, zone));
}

// Where an alarm's RELATED=START and RELATED=END point, in seconds from the reminder's own
// moment (a VEVENT's start, a to-do's DUE, else its start); nothing where there is no
// such point.
struct AlarmPoints {
    std::optional<long long> start, end;
};

AlarmPoints alarm_points(icalcomponent* event, bool todo) {
    AlarmPoints points;
    icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icalproperty* due = todo ? icalcomponent_get_first_property(event, ICAL_DUE_PROPERTY) : nullptr;
    if (todo && due) {
        // The to-do's moment is its DUE, which RELATED=END names; RELATED=START is its
        // DTSTART, or the DUE when it has none (then nothing else can be meant).
        points.end = 0;
        points.start = 0;
        if (dtstart) {
            const auto s = moment_of(event, dtstart, icalproperty_get_dtstart(dtstart));
            const auto d = moment_of(event, due, icalproperty_get_due(due));
            points.start = s && d ? std::optional<long long>(*s - *d) : std::nullopt;
        }
        return points;
    }
    points.start = 0;
    if (todo) return points;
    // A VEVENT's end: DTEND, or DTSTART plus DURATION.
    icalproperty* dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    if (dtend && dtstart) {
        const auto s = moment_of(event, dtstart, icalproperty_get_dtstart(dtstart));
        const auto e = moment_of(event, dtend, icalproperty_get_dtend(dtend));
        if (s && e) points.end = *e - *s;
    } else if (duration) {
        points.end = icaldurationtype_as_int(icalproperty_get_duration(duration));
    } else {
        points.end = 0;  // no end: the event is its start
    }
    return points;
}

// The warning minutes from the first DISPLAY or AUDIO alarm memora can hold: one before
// the reminder's time, at a fixed distance from it. Apple puts an absolute-time alarm
// first and the ordinary one second, so later alarms are looked at too; each one left out
// is said, and counted in `alarms_left_out`.
std::int16_t warning_minutes(icalcomponent* event, bool timed, bool todo,
                             std::vector<std::string>& remarks, int& alarms_left_out) {
    const AlarmPoints points = alarm_points(event, todo);
    // Every remark up to the cut warning speaks of an alarm left as it is in the event.
    const std::size_t before = remarks.size();
    std::optional<long long> taken;
    int more = 0;
    for (icalcomponent* a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
        const icalproperty_action act =
            action ? icalproperty_get_action(action) : ICAL_ACTION_DISPLAY;
        if (act != ICAL_ACTION_DISPLAY && act != ICAL_ACTION_AUDIO) continue;
        if (!timed) {
            remarks.push_back("alarm left out: memora warns only ahead of a time");
            alarms_left_out = static_cast<int>(remarks.size() - before);
            return 0;
        }
        if (taken) {
            ++more;
            continue;
        }
        icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!trigger) continue;
        const icaltriggertype t = icalproperty_get_trigger(trigger);
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        const bool from_end = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        if (!icaltime_is_null_time(t.time)) {
            remarks.push_back("alarm left out: one at a fixed time cannot be kept");
            continue;
        }
        const std::optional<long long> point = from_end ? points.end : points.start;
        if (!point) {
            remarks.push_back(from_end ? "alarm left out: one before an end the event lacks"
                                       : "alarm left out: one before a start the to-do lacks");
            continue;
        }
        const long long seconds = *point + icaldurationtype_as_int(t.duration);
        if (seconds >= 0) {
            remarks.push_back("alarm left out: memora warns only ahead of the time");
            continue;
        }
        taken = -seconds;
    }
    if (more > 0)
        remarks.push_back(std::to_string(more) + (more == 1 ? " more alarm" : " more alarms") +
                          " left out: a reminder has one warning");
    alarms_left_out = static_cast<int>(remarks.size() - before);
    if (!taken) return 0;
    const long long minutes = (*taken + 59) / 60;
    if (minutes > MAX_WARNING) {
        remarks.push_back("warning cut from " + std::to_string(minutes) + " to 999 minutes");
        return MAX_WARNING;
    }
    return static_cast<std::int16_t>(minutes);
}

// Note 1 from the SUMMARY, notes 2 and 3 from the first two lines of the DESCRIPTION. A
// description of one long line (as web calendars write a paragraph) is wrapped onto both
// at a blank, so its words are kept rather than cut.
void put_texts(icalcomponent* event, EventImport& out) {
    bool lossy = false, controls = false;
    const char* summary = icalcomponent_get_summary(event);
    out.summary = summary ? summary : "";
    // The marker is memora's own, put back below by the rule of the add dialogue.
    std::string note1 = without_more_mark(note_text(out.summary, lossy, controls));
    if (note1.find_first_not_of(' ') == std::string::npos) {
        note1 = "(no title)";
        // memora's editor refuses an empty note 1; what calendar programs show for such an
        // event is this.
        out.remarks.push_back("no title (SUMMARY empty or missing): note 1 reads \"(no title)\"");
    }
    note1 = cut(note1, NOTE1_PLACES, "note 1", out.remarks);

    const char* description = icalcomponent_get_description(event);
    std::vector<std::string> lines;
    if (description && *description) {
        std::string d = description;
        std::size_t at = 0;
        for (;;) {
            const std::size_t nl = d.find('\n', at);
            std::string line = d.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(note_text(line, lossy, controls));
            if (nl == std::string::npos) break;
            at = nl + 1;
        }
    }
    std::string note2, note3;
    if (lines.size() == 1 && lines[0].size() > DETAIL_PLACES) {
        const std::string& text = lines[0];
        std::size_t blank = text.rfind(' ', DETAIL_PLACES);
        if (blank == std::string::npos || blank == 0) blank = DETAIL_PLACES;
        note2 = text.substr(0, blank);
        std::string rest =
            text.substr(blank == DETAIL_PLACES && text[blank] != ' ' ? blank : blank + 1);
        out.remarks.push_back("description wrapped onto notes 2 and 3");
        if (rest.size() > DETAIL_PLACES)
            out.remarks.push_back("description cut to what notes 2 and 3 hold");
        note3 = rest.substr(0, DETAIL_PLACES);
    } else {
        if (lines.size() > 0) note2 = cut(lines[0], DETAIL_PLACES, "note 2", out.remarks);
        if (lines.size() > 1) note3 = cut(lines[1], DETAIL_PLACES, "note 3", out.remarks);
        if (lines.size() > 2) out.remarks.push_back("description lines after the second left out");
    }
    if (lossy) out.remarks.push_back("characters a reminder cannot hold became '?'");
    if (controls) out.remarks.push_back("a line break in note 1 became a blank");
    out.rem.note1 = note2.empty() ? note1 : note1 + MOREMARK;
    out.rem.note2 = note2;
    out.rem.note3 = note3;
}

// Sets the time of the reminder from a local stamp; midnight is no reminder time.
void put_time(const LocalStamp& when, const Config& cfg, EventImport& out) {
    if (!when.timed) return;
    if (when.minutes == 0) {
        out.remarks.push_back("midnight cannot be a reminder time: kept without a time");
        return;
    }
    out.rem.timeFraction = static_cast<float>(when.minutes) / 1440.0f;
    out.rem.timeText = time_text(out.rem.timeFraction, cfg.TIMEFMT);
}

// The event as its next occurrence, a one-time reminder, and why memora cannot repeat it.
void take_next_occurrence(const LocalStamp& when, const std::string& why, const Config& cfg,
                          EventImport& out) {
    out.how = ImportHow::NextOccurrence;
    out.reason = why;
    out.rem.kind = ONE_TIME_CODE;
    out.rem.date = *window_serial(when);
    put_time(when, cfg, out);
}

// The event's RRULE when its INTERVAL is past libical's (the scan kept the number).
std::optional<SparseRule> sparse_rule(const ParsedCalendar& cal, icalcomponent* event) {
    const auto found = cal.scanned.find(event);
    if (found == cal.scanned.end()) return std::nullopt;
    int rules = 0;
    std::optional<SparseRule> sparse;
    for (std::size_t i : cal.scan.components[found->second].properties) {
        const ContentLine& line = cal.scan.lines[i];
        if (line.name != "RRULE") continue;
        ++rules;
        if (line.interval > 0 && !sparse) sparse = SparseRule{{}, line.interval, true};
    }
    if (!sparse) return std::nullopt;
    // libical keeps the RRULEs in the file's order; the sparse one is found by its INTERVAL
    // of 1 among them only when it is alone, which is all that is counted here.
    sparse->alone = rules == 1;
    icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (p) sparse->rule = icalproperty_get_rrule(p);
    return sparse;
}

constexpr int CHECKED_DAYS = 731;  // two years, a leap day included

// Empty when the dates a kind gives over the next two years, from the reminder's date, are
// exactly the event's local dates, each at the local minute of the first of them (which
// `timing` is set to); else what differs, for the import's line.
std::string series_differs(icalcomponent* event, icaltimetype start, const icaltimezone* zone,
                           const Reminder& rem, double today, LocalStamp& timing) {
    const double last = std::min(today + CHECKED_DAYS - 1, DATE2SER(12, 31, 2079));
    std::vector<LocalStamp> theirs;
    if (!local_occurrences(event, start, zone, today, last, theirs))
        return "repeats too many to look through";
    std::vector<double> ours;
    Reminder step = rem;
    while (step.date <= last) {
        if (step.date >= today) ours.push_back(step.date);
        const double next = next_date(step.date + 1, step);
        if (next <= step.date) break;
        step.date = next;
    }
    bool same = theirs.size() == ours.size();
    for (std::size_t i = 0; same && i < ours.size(); ++i)
        same = window_serial(theirs[i]) == ours[i];
    if (!same)
        return zone && zone != icaltimezone_get_utc_timezone()
                   ? "dates that the time zone moves to other days here"
                   : "dates that its kind would not give here";
    if (theirs.empty() || !timing.timed) return "";
    for (const LocalStamp& o : theirs)
        if (o.minutes != theirs.front().minutes) return "times that daylight saving moves here";
    timing.minutes = theirs.front().minutes;
    return "";
}

constexpr const char* MONTH_ABBR[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// An event of several days: memora holds its first day; what it lasts goes into the first
// free detail note ("until Jan 10"; "for 5 days" for a repeat, whose later ones end on other
// dates), and the line says so.
void note_days(icalcomponent* event, bool todo, icaltimetype start, const icaltimezone* zone,
               EventImport& out) {
    if (todo) return;
    icalproperty* dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    if (!dtend && !duration) return;
    const LocalStamp first = to_local(start, zone);
    LocalStamp end;
    if (dtend) {
        const icaltimetype e = icalproperty_get_dtend(dtend);
        const icaltimezone* end_zone = nullptr;
        if (icaltime_is_null_time(e) || !zone_of(event, dtend, e, end_zone)) return;
        end = to_local(e, end_zone);
        end.timed = !e.is_date;
    } else {
        icaltimetype e = icaltime_add(start, icalproperty_get_duration(duration));
        end = to_local(e, zone);
        end.timed = !start.is_date;
    }
    // The end is the first moment after the event: an all-day end date, or a time at
    // midnight, is the day after its last day.
    const auto begin_serial = date_serial(first.month, first.day, first.year);
    auto end_serial = date_serial(end.month, end.day, end.year);
    if (!begin_serial || !end_serial) return;
    double last_day = *end_serial;
    if (!end.timed || end.minutes == 0) last_day -= 1;
    const int days = static_cast<int>(last_day - *begin_serial) + 1;
    if (days < 2) return;
    std::string note;
    if (is_one_time_kind(out.rem.kind)) {
        const DateTexts until = SER2DATE(out.rem.date + days - 1, DATEFMT_US);
        note =
            "until " + std::string(MONTH_ABBR[until.month - 1]) + " " + std::to_string(until.day);
        if (until.year != SER2DATE(out.rem.date, DATEFMT_US).year)
            note += ", " + std::to_string(until.year);
    } else {
        note = "for " + std::to_string(days) + " days";
    }
    std::string where;
    if (out.rem.note2.empty()) {
        out.rem.note2 = note;
        out.rem.note1 += MOREMARK;
        where = "; note 2 reads \"" + note + "\"";
    } else if (out.rem.note3.empty()) {
        out.rem.note3 = note;
        where = "; note 3 reads \"" + note + "\"";
    }
    out.remarks.push_back("lasts " + std::to_string(days) +
                          " days: memora shows its first day only" + where);
}

// What every reminder that comes in gets last: its warning, and what a multi-day event lasts.
void finish(icalcomponent* event, bool todo, icaltimetype start, const icaltimezone* zone,
            EventImport& out) {
    out.rem.warnMinutes =
        warning_minutes(event, out.rem.timeFraction != 0, todo, out.remarks, out.alarms_left_out);
    note_days(event, todo, start, zone, out);
}

EventImport skipped(EventImport out, const std::string& reason) {
    out.how = ImportHow::Skipped;
    out.reason = reason;
    return out;
}

}  // namespace

EventImport event_reminder(const ParsedCalendar& cal, icalcomponent* event, const Config& cfg,
                           double today) {
    // A series with changed occurrences, or one of them (ical/series.h).
    if (auto series = series_import(cal, event, cfg, today)) return *series;
    EventImport out;
    out.line = cal.line_of(event);
    out.rem.status = "ON";
    const char* uid = icalcomponent_get_uid(event);
    out.uid = uid ? uid : "";
    put_texts(event, out);

    const bool todo = icalcomponent_isa(event) == ICAL_VTODO_COMPONENT;
    const icalproperty_status status = icalcomponent_get_status(event);
    if (status == ICAL_STATUS_CANCELLED) return skipped(out, "cancelled");
    if (todo && status == ICAL_STATUS_COMPLETED) return skipped(out, "completed");
    icalproperty* due = todo ? icalcomponent_get_first_property(event, ICAL_DUE_PROPERTY) : nullptr;
    icalproperty* sp = due ? due : icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!sp) return skipped(out, todo ? "a to-do without a date" : "no start date");
    const icaltimetype start = due ? icalproperty_get_due(sp) : icalproperty_get_dtstart(sp);
    if (icaltime_is_null_time(start)) return skipped(out, "no start date");

    const icaltimezone* zone = nullptr;
    if (!start.is_date) {
        icalparameter* tzid = icalproperty_get_first_parameter(sp, ICAL_TZID_PARAMETER);
        if (icaltime_is_utc(start)) {
            zone = icaltimezone_get_utc_timezone();
        } else if (tzid && icalparameter_get_tzid(tzid)) {
            zone = find_zone(event, icalparameter_get_tzid(tzid));
            if (!zone)
                return skipped(out,
                               std::string("unknown time zone ") + icalparameter_get_tzid(tzid));
        }
    }

    const DateTexts t = SER2DATE(today, DATEFMT_US);
    icaltimetype today_start = icaltime_null_date();
    today_start.year = t.year;
    today_start.month = t.month;
    today_start.day = t.day;

    // RFC 5545 dropped EXRULE; libical does not apply it, so the dates it takes away
    // cannot be told, and the event's dates without it would be others than its own.
    if (icalcomponent_get_first_property(event, ICAL_EXRULE_PROPERTY))
        return skipped(out, "an EXRULE, whose left-out dates cannot be told");
    LocalStamp first = to_local(start, zone);
    if (const auto sparse = sparse_rule(cal, event)) {
        std::string why;
        const auto next = sparse_next(event, *sparse, start, zone, today, why);
        if (!next) return skipped(out, why);
        take_next_occurrence(to_local(*next, zone), why, cfg, out);
        finish(event, todo, start, zone, out);
        return out;
    }
    std::string why;
    std::optional<icaltimetype> off_rule;
    std::string kind = exact_kind(event, start, today_start, off_rule, why);

    if (!kind.empty() && off_rule) {
        // memora's first date comes before the rule's start: the kind holds the event only
        // when the update pass moves that date on to the start.
        const LocalStamp early = to_local(*off_rule, zone);
        const auto from = window_serial(early), to = window_serial(first);
        Reminder probe;
        probe.kind = kind;
        if (from) probe.date = *from;
        if (from && to && next_date(*from + 1, probe) == *to) {
            first = early;
        } else {
            kind.clear();
            why = "extra dates (RDATE)";
        }
    }

    const auto first_serial = window_serial(first);
    if (is_one_time_kind(kind)) {
        if (!first_serial) return skipped(out, first.year > 2079 ? "after 2079" : "in the past");
        if (*first_serial < today) return skipped(out, "in the past");
        out.how = ImportHow::Exact;
        out.rem.kind = ONE_TIME_CODE;
        out.rem.date = *first_serial;
        put_time(first, cfg, out);
    } else if (!kind.empty()) {
        out.rem.kind = kind;
        if (first_serial) {
            // From its first date on as memora itself moves it, so the date shown is the one
            // to come and the update pass leaves no stale copy behind.
            out.rem.date = *first_serial;
            if (out.rem.date < today) out.rem.date = next_date(today, out.rem);
        } else if (first.year > 2079) {
            return skipped(out, "after 2079");
        } else {
            // Begun before memora's calendar (a birthday of 1975): the rule's next date.
            std::string none;
            const auto next = next_occurrence(event, start, zone, today, none);
            if (!next) return skipped(out, none);
            out.rem.date = *window_serial(to_local(*next, zone));
        }
        if (SER2DATE(out.rem.date, DATEFMT_US).year > 2079)
            return skipped(out, "no date to come within 2079");
        // The kind is the event only if its dates to come are the kind's, each at the one
        // local time a reminder has: a zone's daylight saving, or its offset moving the
        // dates to other days here, can break that where the rule itself is a kind.
        LocalStamp timing = first;
        why = series_differs(event, start, zone, out.rem, today, timing);
        if (why.empty()) {
            out.how = ImportHow::Exact;
            put_time(timing, cfg, out);
        } else {
            kind.clear();
            out.rem.kind.clear();
        }
    }
    if (kind.empty()) {
        std::string none;
        const auto next = next_occurrence(event, start, zone, today, none);
        if (!next) return skipped(out, why + "; " + none);
        take_next_occurrence(to_local(*next, zone), why, cfg, out);
    }
    finish(event, todo, start, zone, out);
    return out;
}

}  // namespace memora::ical
