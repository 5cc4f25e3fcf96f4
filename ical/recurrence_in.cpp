// Recurrence rules coming in: which of them memora's kinds hold exactly, and the next
// occurrence of those they do not.
#include "ical/recurrence_in.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "ical/libical.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/schedule.h"

namespace memora::ical {

namespace {

constexpr int FIRST_YEAR = 1980, LAST_YEAR = 2079;
// Steps of one rule's iterator while looking for the next occurrence: a rule with COUNT
// has to be walked from its start, and a minutely one from 1980 would take for ever.
constexpr int MAX_STEPS = 200000;

bool array_empty(const short* a) { return a[0] == ICAL_RECURRENCE_ARRAY_MAX; }

int array_size(const short* a, int max) {
    int n = 0;
    while (n < max && a[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
    return n;
}

// Weekday 0-6 (0 Sunday) of a date as written.
int weekday_of(icaltimetype t) { return icaltime_day_of_week(t) - 1; }

// The key that orders local stamps: minutes since an epoch of local dates.
long long local_key(const LocalStamp& s) {
    return ((static_cast<long long>(s.year) * 13 + s.month) * 32 + s.day) * 1440 + s.minutes;
}

// The same date, whatever the time and its zone.
bool same_date(icaltimetype a, icaltimetype b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whether an EXDATE takes the occurrence out: a date one its whole day, a date-time the
// moment itself.
bool excluded_by(const std::vector<icalproperty*>& exdates, icaltimetype t) {
    for (icalproperty* p : exdates) {
        const icaltimetype x = icalproperty_get_exdate(p);
        if (x.is_date ? same_date(x, t) : icaltime_compare(x, t) == 0) return true;
    }
    return false;
}

icaltimetype rdate_time(icalproperty* p) {
    const icaldatetimeperiodtype dp = icalproperty_get_rdate(p);
    return icaltime_is_null_time(dp.time) ? dp.period.start : dp.time;
}

// A weekly rule: every week or every two, on the start's own weekday.
std::string weekly_kind(const icalrecurrencetype& r, icaltimetype start, std::string& why_not) {
    if (r.interval != 1 && r.interval != 2) {
        why_not = "repeats every " + std::to_string(r.interval) + " weeks";
        return "";
    }
    if (!array_empty(r.by_month) || !array_empty(r.by_month_day)) {
        why_not = "weekly repeats limited to some months or days";
        return "";
    }
    const int days = array_size(r.by_day, ICAL_BY_DAY_SIZE);
    if (days > 1) {
        why_not = "repeats on several weekdays";
        return "";
    }
    if (days == 1 && (icalrecurrencetype_day_position(r.by_day[0]) != 0 ||
                      static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0])) - 1 !=
                          weekday_of(start))) {
        why_not = "weekly repeats on another weekday than the first date";
        return "";
    }
    return kind_of(r.interval == 1 ? Rule::Weekly : Rule::EveryTwoWeeks).code;
}

// A yearly rule on the start's own month and day. A 29 February start repeats in the leap
// years only (RFC 5545 skips a date that does not exist), which within 1980-2079 are the
// every-four-years memora keeps; so plain YEARLY and YEARLY;INTERVAL=4 both hold it.
std::string yearly_kind(const icalrecurrencetype& r, icaltimetype start, std::string& why_not) {
    const bool leap_day = start.month == 2 && start.day == 29;
    if (r.interval != 1 && !(leap_day && r.interval == 4)) {
        why_not = "repeats every " + std::to_string(r.interval) + " years";
        return "";
    }
    const int months = array_size(r.by_month, ICAL_BY_MONTH_SIZE);
    const int days = array_size(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    if (!array_empty(r.by_day) || months > 1 || days > 1 ||
        (months == 1 && r.by_month[0] != start.month) ||
        (days == 1 && r.by_month_day[0] != start.day)) {
        why_not = "yearly repeats on other dates than the first date's";
        return "";
    }
    return kind_of(Rule::Annual).code;
}

// A monthly rule on one weekday of one week: the same week of the month (memora's
// monthly, whose fifth week counts as the fourth), or the last (memora's weekday kinds).
std::string monthly_kind(const icalrecurrencetype& r, icaltimetype start, bool first_marked,
                         std::string& why_not) {
    if (r.interval != 1) {
        why_not = "repeats every " + std::to_string(r.interval) + " months";
        return "";
    }
    if (!array_empty(r.by_month_day)) {
        why_not = "monthly repeats on a day number";
        return "";
    }
    const int days = array_size(r.by_day, ICAL_BY_DAY_SIZE);
    if (!array_empty(r.by_month) || days != 1) {
        why_not = days > 1 ? "monthly repeats on several weekdays" : "monthly repeats of this form";
        return "";
    }
    // BYDAY=TU;BYSETPOS=2 (as Outlook writes it) is BYDAY=2TU.
    const int position =
        array_empty(r.by_set_pos) ? icalrecurrencetype_day_position(r.by_day[0]) : r.by_set_pos[0];
    const int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[0])) - 1;
    if (weekday < 0 || weekday > 6 || weekday != weekday_of(start)) {
        why_not = "monthly repeats on another weekday than the first date";
        return "";
    }
    if (position >= 1 && position <= 4) {
        const int week = WEEKOFMONTH(start.day);
        // A first date in the fifth week is where memora's monthly steps to the fourth.
        if (week == position || (position == 4 && week == 5)) return kind_of(Rule::Monthly).code;
        why_not = "monthly repeats in another week than the first date's";
        return "";
    }
    if (position == -1) {
        // The first date may be off the rule when an RDATE names it (as export writes a
        // last-weekday reminder whose date was typed).
        const bool last = start.day + 7 > icaltime_days_in_month(start.month, start.year);
        if (last || first_marked) return kind_of(Rule::LastWeekday, weekday).code;
        why_not = "a last-weekday rule whose first date is not a last weekday";
        return "";
    }
    why_not = "monthly repeats in the fifth week or from the end";
    return "";
}

// Whether some month of the rule has one of its month days: libical looks for ever (to
// the year 2582) for a day that does not exist, like BYMONTH=4;BYMONTHDAY=31.
bool month_days_exist(const icalrecurrencetype& r) {
    if (array_empty(r.by_month_day)) return true;
    static constexpr int LONGEST[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        bool month_in = array_empty(r.by_month);
        for (int i = 0; i < ICAL_BY_MONTH_SIZE && r.by_month[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
            if (r.by_month[i] == m) month_in = true;
        if (!month_in) continue;
        for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX;
             ++i) {
            const int d = r.by_month_day[i] < 0 ? -r.by_month_day[i] : r.by_month_day[i];
            if (d >= 1 && d <= LONGEST[m]) return true;
        }
    }
    return false;
}

// A rule in the simplest form of the same dates, so forms that others write for memora's
// kinds are judged as those kinds: a BYMONTH that lists every month limits nothing (and in
// a yearly rule with BYDAY makes the weekdays count in each month: a monthly rule); a
// daily rule every 7 or 14 days with no BY part is a weekly one.
icalrecurrencetype normalised(icalrecurrencetype r) {
    bool every_month = array_size(r.by_month, ICAL_BY_MONTH_SIZE) == 12;
    for (int m = 1; every_month && m <= 12; ++m) {
        bool listed = false;
        for (int i = 0; i < 12; ++i) listed |= r.by_month[i] == m;
        every_month = listed;
    }
    if (every_month) {
        const bool yearly_weekdays = r.freq == ICAL_YEARLY_RECURRENCE && !array_empty(r.by_day) &&
                                     array_empty(r.by_month_day) && array_empty(r.by_year_day) &&
                                     array_empty(r.by_week_no) && array_empty(r.by_set_pos);
        if (r.freq == ICAL_MONTHLY_RECURRENCE || yearly_weekdays) {
            if (yearly_weekdays) r.freq = ICAL_MONTHLY_RECURRENCE;
            r.by_month[0] = ICAL_RECURRENCE_ARRAY_MAX;
        }
    }
    const bool no_by_part =
        array_empty(r.by_second) && array_empty(r.by_minute) && array_empty(r.by_hour) &&
        array_empty(r.by_day) && array_empty(r.by_month_day) && array_empty(r.by_year_day) &&
        array_empty(r.by_week_no) && array_empty(r.by_month) && array_empty(r.by_set_pos);
    if (r.freq == ICAL_DAILY_RECURRENCE && no_by_part && r.interval % 7 == 0) {
        r.freq = ICAL_WEEKLY_RECURRENCE;
        r.interval = static_cast<short>(r.interval / 7);
    }
    return r;
}

bool more_often_than_daily(const icalrecurrencetype& r) {
    return r.freq == ICAL_SECONDLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE ||
           r.freq == ICAL_HOURLY_RECURRENCE;
}

// The seconds of a wall-clock time counted as if it were UTC.
std::time_t wall_seconds(icaltimetype t) {
    std::tm tm = broken_down(t);
    return ::timegm(&tm);
}

// The moment of a wall-clock time in `zone`. RFC 5545 3.3.5: a time that occurs twice (the
// hour the clocks go back) is the first of the two, and one that does not exist (the hour
// they skip) is read with the offset before the change, so 02:30 on the night Berlin goes
// to summer time is 03:30. libical takes the later offset in both cases.
std::time_t zone_moment(icaltimetype t, const icaltimezone* zone) {
    const std::time_t guess = icaltime_as_timet_with_zone(t, zone);
    if (zone == icaltimezone_get_utc_timezone()) return guess;
    auto* z = const_cast<icaltimezone*>(zone);
    auto wall_at = [&](std::time_t u) {
        return wall_seconds(icaltime_from_timet_with_zone(u, 0, z));
    };
    const std::time_t wall = wall_seconds(t);
    constexpr std::time_t HALF_DAY = 12 * 3600;
    const std::time_t before = wall_at(guess - HALF_DAY) - (guess - HALF_DAY);
    const std::time_t after = wall_at(guess + HALF_DAY) - (guess + HALF_DAY);
    for (const std::time_t offset : {before, after})
        if (wall_at(wall - offset) == wall) return wall - offset;
    return wall - before;
}

// Days since 1970-01-01 of a proleptic Gregorian date (and back): plain arithmetic, for
// steps far past what icaltime normalises.
long long days_from_civil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(long long z, long long& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

bool no_by_part(const icalrecurrencetype& r) {
    return array_empty(r.by_second) && array_empty(r.by_minute) && array_empty(r.by_hour) &&
           array_empty(r.by_day) && array_empty(r.by_month_day) && array_empty(r.by_year_day) &&
           array_empty(r.by_week_no) && array_empty(r.by_month) && array_empty(r.by_set_pos);
}

// A rule without COUNT need not be walked from its first date: its iterator starts two
// days before `day` (for any zone's offset), or at `start` when that is later. A COUNT
// must be counted from the first date, so such a rule is left as it is.
void start_near(icalrecur_iterator* it, const icalrecurrencetype& r, icaltimetype start,
                const DateTexts& day) {
    if (r.count != 0) return;
    icaltimetype from = start;
    from.year = day.year;
    from.month = day.month;
    from.day = day.day - 2;
    from = icaltime_normalize(from);
    if (icaltime_compare(from, start) > 0) icalrecur_iterator_set_start(it, from);
}

}  // namespace

LocalStamp to_local(icaltimetype t, const icaltimezone* zone) {
    LocalStamp s;
    // Far outside memora's calendar a day or two of offset changes nothing, and libical
    // would expand the zone's changes year by year out to the year 9999.
    if (t.is_date || !zone || t.year < FIRST_YEAR - 10 || t.year > LAST_YEAR + 10) {
        s.year = t.year;
        s.month = t.month;
        s.day = t.day;
        s.timed = !t.is_date;
        s.minutes = t.is_date ? 0 : t.hour * 60 + t.minute;
        return s;
    }
    const std::time_t utc = zone_moment(t, zone);
    std::tm local{};
    localtime_r(&utc, &local);
    s.year = local.tm_year + 1900;
    s.month = local.tm_mon + 1;
    s.day = local.tm_mday;
    s.minutes = local.tm_hour * 60 + local.tm_min;
    s.timed = true;
    return s;
}

std::optional<double> window_serial(const LocalStamp& s) {
    return date_serial(s.month, s.day, s.year);
}

std::string exact_kind(icalcomponent* event, icaltimetype start, icaltimetype today_start,
                       std::optional<icaltimetype>& off_rule_first, std::string& why_not) {
    // An RDATE on the first date only marks it; one RDATE before the start at the same
    // time of day may be memora's own first date off the rule (export writes it so, the
    // caller checks that memora's next date after it is the start); any other adds a
    // date no kind repeats.
    bool first_marked = false;
    const std::vector<icalproperty*> rdates = properties(event, ICAL_RDATE_PROPERTY);
    for (icalproperty* p : rdates) {
        const icaltimetype t = rdate_time(p);
        if (same_date(t, start) && t.hour == start.hour && t.minute == start.minute) {
            first_marked = true;
        } else if (rdates.size() == 1 && icaltime_compare_date_only(t, start) < 0 &&
                   t.is_date == start.is_date && t.hour == start.hour && t.minute == start.minute) {
            off_rule_first = t;
        } else {
            why_not = "extra dates (RDATE)";
            return "";
        }
    }
    for (icalproperty* p : properties(event, ICAL_EXDATE_PROPERTY)) {
        if (icaltime_compare_date_only(icalproperty_get_exdate(p), today_start) >= 0) {
            why_not = "left-out dates (EXDATE)";
            return "";
        }
    }
    const std::vector<icalproperty*> rules = properties(event, ICAL_RRULE_PROPERTY);
    if (rules.empty() && off_rule_first) {
        why_not = "extra dates (RDATE)";
        return "";
    }
    if (rules.empty()) return kind_of(Rule::OneTime).code;
    if (rules.size() > 1) {
        why_not = "several RRULEs";
        return "";
    }
    const icalrecurrencetype r = normalised(icalproperty_get_rrule(rules[0]));
    const char* freq = icalrecur_freq_to_string(r.freq);
    if (r.count > 0) {
        why_not = "repeats ended by COUNT";
        return "";
    }
    if (!icaltime_is_null_time(r.until)) {
        why_not = "repeats ended by UNTIL";
        return "";
    }
    const bool one_weekday_by_position = r.freq == ICAL_MONTHLY_RECURRENCE &&
                                         array_size(r.by_set_pos, ICAL_BY_SETPOS_SIZE) == 1 &&
                                         array_size(r.by_day, ICAL_BY_DAY_SIZE) == 1 &&
                                         icalrecurrencetype_day_position(r.by_day[0]) == 0;
    if (!array_empty(r.by_second) || !array_empty(r.by_minute) || !array_empty(r.by_hour) ||
        !array_empty(r.by_year_day) || !array_empty(r.by_week_no) ||
        (!array_empty(r.by_set_pos) && !one_weekday_by_position)) {
        why_not = std::string(freq ? freq : "") + " repeats with BYHOUR, BYSETPOS or the like";
        return "";
    }
    switch (r.freq) {
        case ICAL_WEEKLY_RECURRENCE:
            return weekly_kind(r, start, why_not);
        case ICAL_YEARLY_RECURRENCE:
            return yearly_kind(r, start, why_not);
        case ICAL_MONTHLY_RECURRENCE:
            return monthly_kind(r, start, first_marked, why_not);
        default:
            why_not = std::string(freq ? freq : "these") + " repeats";
            return "";
    }
}

bool local_occurrences(icalcomponent* event, icaltimetype start, const icaltimezone* zone,
                       double from_serial, double to_serial, std::vector<LocalStamp>& out) {
    out.clear();
    const std::vector<icalproperty*> exdates = properties(event, ICAL_EXDATE_PROPERTY);
    auto excluded = [&](icaltimetype t) { return excluded_by(exdates, t); };
    std::vector<std::pair<long long, LocalStamp>> found;
    auto take = [&](icaltimetype t) {
        const LocalStamp local = to_local(t, zone);
        const auto serial = window_serial(local);
        if (!serial || *serial < from_serial || *serial > to_serial || excluded(t)) return;
        found.emplace_back(local_key(local), local);
    };
    take(start);
    for (icalproperty* p : properties(event, ICAL_RDATE_PROPERTY)) take(rdate_time(p));
    const DateTexts from = SER2DATE(from_serial, DATEFMT_US), to = SER2DATE(to_serial, DATEFMT_US);
    for (icalproperty* p : properties(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        if (more_often_than_daily(r)) return false;
        if (!month_days_exist(r)) continue;
        icalrecur_iterator* it = icalrecur_iterator_new(r, start);
        if (!it) continue;
        start_near(it, r, start, from);
        // Two days past the range, for any zone's offset.
        icaltimetype stop = icaltime_null_date();
        stop.year = to.year;
        stop.month = to.month;
        stop.day = to.day + 2;
        stop = icaltime_normalize(stop);
        int steps = 0;
        for (; steps < MAX_STEPS; ++steps) {
            const icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t) || icaltime_compare_date_only(t, stop) > 0) break;
            take(t);
        }
        icalrecur_iterator_free(it);
        if (steps == MAX_STEPS) return false;
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].first != found[i - 1].first) out.push_back(found[i].second);
    return true;
}

std::optional<icaltimetype> sparse_next(icalcomponent* event, const SparseRule& sparse,
                                        icaltimetype start, const icaltimezone* zone,
                                        double today_serial, std::string& why) {
    const icalrecurrencetype& r = sparse.rule;
    const long long n = sparse.interval;
    const char* unit = r.freq == ICAL_DAILY_RECURRENCE     ? "days"
                       : r.freq == ICAL_WEEKLY_RECURRENCE  ? "weeks"
                       : r.freq == ICAL_MONTHLY_RECURRENCE ? "months"
                       : r.freq == ICAL_YEARLY_RECURRENCE  ? "years"
                                                           : nullptr;
    if (!unit) {
        why = "repeats more often than daily";
        return std::nullopt;
    }
    why = "repeats every " + std::to_string(n) + " " + unit;
    if (!no_by_part(r) || !sparse.alone) {
        why += " with BY parts or other rules, too rare to look through";
        return std::nullopt;
    }
    const std::vector<icalproperty*> exdates = properties(event, ICAL_EXDATE_PROPERTY);
    const DateTexts today = SER2DATE(today_serial, DATEFMT_US);
    // The step k of the first occurrence that can be today or later (two days early, for
    // any zone's offset), then the few after it: one step is more than 89 years.
    long long k = 0;
    if (r.freq == ICAL_DAILY_RECURRENCE || r.freq == ICAL_WEEKLY_RECURRENCE) {
        const long long step = n * (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
        const long long gap = days_from_civil(today.year, today.month, today.day) - 2 -
                              days_from_civil(start.year, start.month, start.day);
        if (gap > 0) k = gap / step;
    } else {
        const long long months_per = r.freq == ICAL_MONTHLY_RECURRENCE ? n : n * 12;
        const long long gap = (today.year - start.year) * 12LL + (today.month - start.month) - 1;
        if (gap > 0) k = gap / months_per;
    }
    for (long long j = k; j < k + 3; ++j) {
        if (r.count > 0 && j >= r.count) break;
        icaltimetype t = start;
        long long y = 0;
        if (r.freq == ICAL_DAILY_RECURRENCE || r.freq == ICAL_WEEKLY_RECURRENCE) {
            const long long step = n * (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
            civil_from_days(days_from_civil(start.year, start.month, start.day) + j * step, y,
                            t.month, t.day);
        } else {
            const long long months =
                (start.month - 1) + j * (r.freq == ICAL_MONTHLY_RECURRENCE ? n : n * 12);
            y = start.year + months / 12;
            t.month = static_cast<int>(months % 12) + 1;
        }
        if (y > LAST_YEAR) {
            why += "; the next occurrence is after " + std::to_string(LAST_YEAR);
            return std::nullopt;
        }
        t.year = static_cast<int>(y);
        // A date the month lacks (31 April, 29 February of another year) is no occurrence.
        if (t.day > icaltime_days_in_month(t.month, t.year)) continue;
        if (!icaltime_is_null_time(r.until) && icaltime_compare(t, r.until) > 0) break;
        const auto serial = window_serial(to_local(t, zone));
        if (!excluded_by(exdates, t) && serial && *serial >= today_serial) return t;
    }
    why += "; no occurrence from today on within 1980-2079";
    return std::nullopt;
}

std::optional<icaltimetype> next_occurrence(icalcomponent* event, icaltimetype start,
                                            const icaltimezone* zone, double today_serial,
                                            std::string& why_none) {
    const std::vector<icalproperty*> exdates = properties(event, ICAL_EXDATE_PROPERTY);
    auto excluded = [&](icaltimetype t) { return excluded_by(exdates, t); };
    // Hourly and finer repeats are not looked through: libical would walk them second by
    // second, and one occurrence of an hourly event as a reminder of its own means nothing.
    for (icalproperty* p : properties(event, ICAL_RRULE_PROPERTY)) {
        if (more_often_than_daily(icalproperty_get_rrule(p))) {
            why_none = "repeats more often than daily";
            return std::nullopt;
        }
    }
    std::optional<icaltimetype> best;
    long long best_key = 0;
    // Takes t when it is to come, not left out and earlier than the best so far; says
    // whether it was to come (later occurrences of a rule then need no look).
    auto consider = [&](icaltimetype t) {
        const LocalStamp local = to_local(t, zone);
        const auto serial = window_serial(local);
        if (!serial || *serial < today_serial) return false;
        if (excluded(t)) return false;
        const long long key = local_key(local);
        if (!best || key < best_key) {
            best = t;
            best_key = key;
        }
        return true;
    };
    consider(start);
    for (icalproperty* p : properties(event, ICAL_RDATE_PROPERTY)) consider(rdate_time(p));

    bool too_many = false;
    const DateTexts today = SER2DATE(today_serial, DATEFMT_US);
    for (icalproperty* p : properties(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        if (!month_days_exist(r)) continue;
        icalrecur_iterator* it = icalrecur_iterator_new(r, start);
        if (!it) continue;
        start_near(it, r, start, today);
        int steps = 0;
        for (; steps < MAX_STEPS; ++steps) {
            const icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t) || t.year > LAST_YEAR + 1) break;
            if (consider(t)) break;
            if (best && local_key(to_local(t, zone)) >= best_key) break;
        }
        if (steps == MAX_STEPS) too_many = true;
        icalrecur_iterator_free(it);
    }
    if (!best)
        why_none = too_many ? "too many occurrences to look through"
                            : "no occurrence from today on within 1980-2079";
    return best;
}

}  // namespace memora::ical
