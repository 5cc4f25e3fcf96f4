// Day serials, date texts and the two-digit-year window.
#include "model/calendar.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace memora {

namespace {

// Days before month m of a common year, m = 1..13 (the last entry closes December).
constexpr std::array<int, 14> CUMULATIVE = {0,   0,   31,  59,  90,  120, 151,
                                            181, 212, 243, 273, 304, 334, 365};
// Months 1..12; the thirteenth repeats January.
constexpr std::array<const char*, 14> MONTH_ABBR = {
    "", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan"};
constexpr std::array<const char*, 7> WDAY_ABBR = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The largest value a digit group may reach: the run-time holds it in a 16-bit integer.
constexpr int GROUP_MAX = INT16_MAX;

// The floor of a / b for b > 0, also for negative a (INT, not C++'s truncation).
long long floor_div(long long a, long long b) { return a / b - ((a % b != 0) && (a < 0)); }
long long floor_mod(long long a, long long b) { return a - b * floor_div(a, b); }

bool is_separator(char c) { return c == '/' || c == '-' || c == '.'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One digit group of a short date being read: its value, digit count and whether it has
// grown past what a 16-bit integer holds.
struct Group {
    int value = 0, digits = 0;
    bool overflow = false;
    void add(char c) {
        ++digits;
        value = value * 10 + (c - '0');
        if (value > GROUP_MAX) {
            overflow = true;
            value = GROUP_MAX;  // keeps the arithmetic defined; the text is refused anyway
        }
    }
};

// The month, day and two-digit year of a month/day/year text, or nothing.
struct MonthDayYear {
    int month, day, yy;
};

std::optional<MonthDayYear> text2ser_scan(const std::string& text) {
    if (text.size() < 6) return std::nullopt;
    int month = 0, day = 0, slashes = 0;
    Group group;
    for (char c : text) {
        if (is_digit(c)) {
            group.add(c);
            continue;
        }
        if (c != '/' || slashes == 2 || group.overflow) return std::nullopt;
        if (++slashes == 1) {
            month = group.value;
            if (month < 1 || month > 12) return std::nullopt;
        } else {
            day = group.value;
            if (day < 1) return std::nullopt;
        }
        group = Group{};
    }
    if (slashes < 2 || group.overflow) return std::nullopt;
    // Only two-digit years: "1/5/1997" would otherwise become a date in the year 3897,
    // which its own short date "1/5/97" could never name again.
    if (group.digits > 2) return std::nullopt;
    return MonthDayYear{month, day, group.value};
}

std::string two_digits(long long n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

int month_length(int month, int year) {
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// The serial of a validated date; year with four digits.
double DATE2SER(int month, int day, int year) {
    if (month < 1 || month > 12) return 0;  // not a date: nothing a caller may pass
    const long long y = year - 1900LL;
    long long serial = 365 * y + floor_div(y, 4) + CUMULATIVE[month] + day;
    // The leap day of a leap year has not happened yet in January and February.
    if (y % 4 == 0 && y != 0 && month <= 2) --serial;
    return static_cast<double>(serial);
}

int weekday_of(double serial) {
    return static_cast<int>(floor_mod(static_cast<long long>(std::floor(serial)), 7));
}

std::optional<double> date_serial(int month, int day, int year) {
    if (year < 1980 || year > 2079 || month < 1 || month > 12 || day < 1 ||
        day > month_length(month, year))
        return std::nullopt;
    return DATE2SER(month, day, year);
}

std::string SER2WDAY(double serial) {
    const long long s = static_cast<long long>(std::floor(serial));
    return WDAY_ABBR[floor_mod(s, 7)];
}

DateTexts SER2DATE(double serial, int DATEFMT) {
    // Dates are whole days; a damaged file may hold anything, so the arithmetic stays in
    // range and every table index stays inside its table.
    const double whole = std::floor(std::fmax(-1e8, std::fmin(1e8, serial)));
    const long long s = static_cast<long long>(whole);
    const long long y = static_cast<long long>(std::floor(whole / 365.25));
    long long r = s - 365 * y - floor_div(y, 4);
    bool leapDay = false;
    if (floor_mod(y, 4) == 0) {
        if (r < 59)
            ++r;
        else if (r == 59)
            leapDay = true;
    }
    int month = 1;
    while (month < 12 && !(CUMULATIVE[month] <= r && r <= CUMULATIVE[month + 1])) ++month;
    const long long day = leapDay ? 29 : r - CUMULATIVE[month];

    DateTexts t;
    t.month = leapDay ? 2 : month;
    t.day = static_cast<int>(day);
    t.year = static_cast<int>(1900 + y);
    t.WDAYABBR = SER2WDAY(whole);
    t.MONTHTXT = std::to_string(t.month);
    t.DAYTXT = std::to_string(day);
    t.YEAR2TXT = two_digits(floor_mod(y, 100));
    t.YEAR4TXT = std::to_string(1900 + y);
    t.MONTHABBR = MONTH_ABBR[t.month];
    t.SHORTDATE = DATEFMT == DATEFMT_EUROPEAN ? t.DAYTXT + "/" + t.MONTHTXT + "/" + t.YEAR2TXT
                                              : t.MONTHTXT + "/" + t.DAYTXT + "/" + t.YEAR2TXT;
    return t;
}

// Day/month/year as typed in the European order, rewritten as month/day/year. Any of
// "/", "-" and "." separates. Nothing is dropped: a letter stays where it was and a third
// separator goes on as "/", so the month/day/year reading refuses the text instead of
// accepting "5/1/96x" or turning "1/2/3/96" into 1 February.
std::string DMY2MDY(const std::string& text) {
    std::array<std::string, 3> groups;
    int seen = 0;
    for (char c : text) {
        if (is_separator(c) && seen < 2) {
            ++seen;
        } else {
            groups[seen] += is_separator(c) ? '/' : c;
        }
    }
    return groups[1] + "/" + groups[0] + "/" + groups[2];
}

std::optional<double> parse_date_text(const std::string& text, bool typed, int DATEFMT) {
    const std::string mdy = typed && DATEFMT == DATEFMT_EUROPEAN ? DMY2MDY(text) : text;
    const std::optional<MonthDayYear> f = text2ser_scan(mdy);
    if (!f) return std::nullopt;
    const int year = f->yy < 80 ? 2000 + f->yy : 1900 + f->yy;
    if (f->day > month_length(f->month, year)) return std::nullopt;
    return DATE2SER(f->month, f->day, year);
}

std::string today_text(int month, int day, int year) {
    return two_digits(month) + "/" + two_digits(day) + "/" + two_digits(floor_mod(year, 100));
}

double today_serial(int month, int day, int year) {
    return parse_date_text(today_text(month, day, year), false, DATEFMT_US).value_or(0);
}

std::string long_date(const DateTexts& t, int DATEFMT) {
    if (DATEFMT == DATEFMT_EUROPEAN)
        return t.WDAYABBR + "-" + t.DAYTXT + " " + t.MONTHABBR + ", " + t.YEAR4TXT;
    return t.WDAYABBR + "-" + t.MONTHABBR + " " + t.DAYTXT + ", " + t.YEAR4TXT;
}

}  // namespace memora
