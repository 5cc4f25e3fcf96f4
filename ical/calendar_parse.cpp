// parse_calendar: the line scan, libical's parse of the unfolded lines, and the faults
// libical lets through (its X-LIC-ERROR properties, dates that do not exist, time zone
// rules that would take libical for ever to expand).
#include <string_view>

#include "ical/data_dir.h"
#include "ical/event_in.h"

namespace memora::ical {

namespace {

// A component's kind, with every kind libical does not know (X- and others) as one.
icalcomponent_kind kind_of(icalcomponent_kind k) {
    return k == ICAL_NO_COMPONENT ? ICAL_X_COMPONENT : k;
}

// Every component below and including c, in file order.
void walk(icalcomponent* c, std::vector<icalcomponent*>& out) {
    out.push_back(c);
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        walk(k, out);
}

bool valid_time(icaltimetype t) {
    if (icaltime_is_null_time(t)) return true;  // no time given: the place that needs one says so
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > icaltime_days_in_month(t.month, t.year))
        return false;
    return t.is_date || (t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
                         t.second >= 0 && t.second <= 60);
}

// The date-time a value holds, if any kind of one.
bool value_times_valid(icalproperty* p) {
    icalvalue* v = icalproperty_get_value(p);
    if (!v) return true;
    switch (icalvalue_isa(v)) {
        case ICAL_DATE_VALUE:
        case ICAL_DATETIME_VALUE:
            return valid_time(icalvalue_get_datetime(v));
        case ICAL_DATETIMEPERIOD_VALUE: {
            const icaldatetimeperiodtype dp = icalvalue_get_datetimeperiod(v);
            return valid_time(dp.time) && valid_time(dp.period.start) && valid_time(dp.period.end);
        }
        case ICAL_PERIOD_VALUE: {
            const icalperiodtype pt = icalvalue_get_period(v);
            return valid_time(pt.start) && valid_time(pt.end);
        }
        case ICAL_RECUR_VALUE:
            return valid_time(icalvalue_get_recur(v).until);
        case ICAL_TRIGGER_VALUE:
            return valid_time(icalvalue_get_trigger(v).time);
        default:
            return true;
    }
}

// libical expands a time zone's rules year by year up to 2037 the first time the zone is
// used; an hourly rule there (or one with BYHOUR lists) would be expanded for hours.
// Real zones change their offset a few times a year on yearly rules.
bool zone_rule_ok(icalproperty* p) {
    const icalrecurrencetype r = icalproperty_get_rrule(p);
    return r.freq == ICAL_YEARLY_RECURRENCE && r.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX &&
           r.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX &&
           r.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX &&
           r.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
           r.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// Outlook starts its zone rules in 1601, and libical expands every zone from the start of
// its rules on the first conversion. A yearly rule (without COUNT, which counts from
// the start) gives the same changes from 1970 on when it starts in 1970, so an earlier
// start is moved there: no date memora holds is earlier.
void start_zone_rules_late(icalcomponent* observance) {
    constexpr int EARLIEST = 1970;
    icalproperty* start = icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
    icalproperty* rule = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY);
    if (!start || !rule) return;
    for (icalproperty* r = rule; r;
         r = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY))
        if (icalproperty_get_rrule(r).count > 0) return;
    icaltimetype t = icalproperty_get_dtstart(start);
    if (icaltime_is_null_time(t) || t.year >= EARLIEST) return;
    t.year = t.month == 2 && t.day == 29 ? EARLIEST + 2 : EARLIEST;
    icalproperty_set_dtstart(start, t);
}

// libical's error text without its note on what it did about it, and the value or line it
// quotes (after the last ": ").
std::string error_text(std::string_view text, std::string& quoted) {
    const auto colon = text.rfind(": ");
    if (colon != std::string_view::npos) quoted = std::string(text.substr(colon + 2));
    auto cut = text.find(". Removing");
    if (cut == std::string_view::npos) cut = text.find(": ");
    std::string s(text.substr(0, cut));
    if (s.size() > 120) s.resize(120);
    return s;
}

// A line quoted in a message: the start of it, readable.
std::string shown(const std::string& line) {
    std::string s = line.size() > 60 ? line.substr(0, 60) + "..." : line;
    for (char& c : s)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return s;
}

}  // namespace

int ParsedCalendar::line_of(const icalcomponent* c, const char* property) const {
    const auto found = scanned.find(c);
    if (found == scanned.end()) return 1;
    const ScannedComponent& sc = scan.components[found->second];
    if (property) {
        for (std::size_t i : sc.properties)
            if (scan.lines[i].name == property) return scan.lines[i].line;
    }
    return sc.begin_line;
}

std::vector<icalcomponent*> ParsedCalendar::events() const {
    std::vector<icalcomponent*> all, out;
    if (root) walk(root.get(), all);
    for (icalcomponent* c : all) {
        const icalcomponent_kind k = icalcomponent_isa(c);
        if (k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT) out.push_back(c);
    }
    return out;
}

ParsedCalendar parse_calendar(const std::string& text, const std::string& source) {
    auto failure = [&](int line, const std::string& what) {
        return Failure{source + ": line " + std::to_string(line) + ": " + what};
    };
    ParsedCalendar cal;
    try {
        cal.scan = scan_calendar(text);
    } catch (const ScanFault& f) {
        throw failure(f.line, f.what);
    }
    // A failure inside libical must come back as a value, never as an abort.
    icalerror_set_errors_are_fatal(0);
    cal.root.reset(icalparser_parse_string(cal.scan.unfolded.c_str()));
    icalerrno = ICAL_NO_ERROR;
    if (!cal.root) throw failure(1, "not an iCalendar file");

    // libical builds one component for each BEGIN, in file order; pair them with the scan's.
    std::vector<icalcomponent*> all;
    walk(cal.root.get(), all);
    std::size_t next = 0;
    for (icalcomponent* c : all) {
        if (icalcomponent_isa(c) == ICAL_XROOT_COMPONENT) continue;
        const icalcomponent_kind kind = kind_of(icalcomponent_isa(c));
        for (std::size_t k = next; k < cal.scan.components.size(); ++k) {
            if (kind_of(icalcomponent_string_to_kind(cal.scan.components[k].name.c_str())) ==
                kind) {
                cal.scanned[c] = k;
                next = k + 1;
                break;
            }
        }
    }

    for (icalcomponent* c : all) {
        const auto found = cal.scanned.find(c);
        const ScannedComponent* sc =
            found == cal.scanned.end() ? nullptr : &cal.scan.components[found->second];
        const bool zone_part = icalcomponent_isa(c) == ICAL_XSTANDARD_COMPONENT ||
                               icalcomponent_isa(c) == ICAL_XDAYLIGHT_COMPONENT;
        int index = 0;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY), ++index) {
            const icalproperty_kind kind = icalproperty_isa(p);
            const char* pname = icalproperty_get_property_name(p);
            if (kind == ICAL_XLICERROR_PROPERTY) {
                std::string quoted;
                const char* raw = icalproperty_get_xlicerror(p);
                const std::string what = error_text(raw ? raw : "", quoted);
                // The line libical quotes; else the line in the same place; else the BEGIN.
                int line = cal.line_of(c);
                std::string text;
                if (sc) {
                    for (std::size_t i : sc->properties)
                        if (!quoted.empty() && cal.scan.lines[i].text.ends_with(quoted)) {
                            line = cal.scan.lines[i].line;
                            text = cal.scan.lines[i].text;
                            break;
                        }
                    if (text.empty() && index < static_cast<int>(sc->properties.size())) {
                        line = cal.scan.lines[sc->properties[index]].line;
                        text = cal.scan.lines[sc->properties[index]].text;
                    }
                }
                throw failure(line,
                              "cannot read " +
                                  (text.empty() ? std::string("this") : "\"" + shown(text) + "\"") +
                                  " (" + what + ")");
            }
            if (!value_times_valid(p)) {
                const std::string name = pname ? pname : "";
                // The property in the same place, when libical kept the file's order.
                int line = cal.line_of(c, name.c_str());
                if (sc && index < static_cast<int>(sc->properties.size()) &&
                    cal.scan.lines[sc->properties[index]].name == name)
                    line = cal.scan.lines[sc->properties[index]].line;
                throw failure(line, "a date or time that does not exist in " + name);
            }
            if (zone_part && kind == ICAL_RRULE_PROPERTY && !zone_rule_ok(p))
                throw failure(cal.line_of(c, "RRULE"),
                              "a time zone rule that is not a plain yearly one");
        }
        if (zone_part) start_zone_rules_late(c);
    }
    return cal;
}

}  // namespace memora::ical
