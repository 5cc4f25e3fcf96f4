// Day serials, date texts and the two-digit-year window. Serial 1 is Monday 1 January
// 1900; the weekday is serial mod 7 (0 Sunday). Two-digit years 80-99 are 19xx and
// 00-79 are 20xx, so the calendar runs from 1 January 1980 to 31 December 2079.
#pragma once
#include <optional>
#include <string>

namespace memora {

// The texts of one date, as the screens and the report print them.
struct DateTexts {
    std::string WDAYABBR;              // "Thu"
    std::string MONTHTXT;              // "3"
    std::string DAYTXT;                // "7"
    std::string YEAR2TXT;              // "96", always two characters
    std::string YEAR4TXT;              // "1996"
    std::string MONTHABBR;             // "Mar"
    std::string SHORTDATE;             // "3/7/96" (US) or "7/3/96" (European)
    int month = 0, day = 0, year = 0;  // year with four digits
};

inline constexpr int DATEFMT_US = 0, DATEFMT_EUROPEAN = 1;

// Days in a month; every year of the window that divides by 4 is a leap year.
int month_length(int month, int year);

// The serial of a date that TEXT2SER has validated; year with four digits.
double DATE2SER(int month, int day, int year);
DateTexts SER2DATE(double serial, int DATEFMT);
std::string SER2WDAY(double serial);
// The weekday 0-6 of a serial (0 Sunday).
int weekday_of(double serial);
// The serial of a date of the window (1980-2079), or nothing for a date that does not
// exist or lies outside it; year with four digits.
std::optional<double> date_serial(int month, int day, int year);
std::string DMY2MDY(const std::string& text);

// The checks of TEXT2SER without the error report: the serial, or nothing for a text
// that is not a date of the window. Only "/" separates month/day/year; typed text in the
// European order may use "/", "-" or "." between day, month and year. Refused: under six
// characters, fewer or more than two separators, any other character, a digit group past
// 32767, a year of more than two digits, a month or day that does not exist.
std::optional<double> parse_date_text(const std::string& text, bool typed, int DATEFMT);

// The system date as the text today is read from: "mm/dd/yy".
std::string today_text(int month, int day, int year);
// Today's serial from the system's month, day and four-digit year, through the same
// text a user could type (mm/dd/yy), so a year outside 1980-2079 folds into the window by
// its last two digits.
double today_serial(int month, int day, int year);

// "Thu-Mar 7, 1996" (US) or "Thu-7 Mar, 1996" (European).
std::string long_date(const DateTexts& t, int DATEFMT);

}  // namespace memora
