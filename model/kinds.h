// The table of reminder kinds: for each kind its two-letter code in the reminder file,
// the texts memora's screens name it by, its rule of dates, and its iCalendar form. memora
// and memora-ical both read their kinds from here, so a kind is changed in one row.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace memora {

// The weekdays in weekday order (0 Sunday). The codes are the last-weekday kinds' codes in
// the reminder file and, being the same two letters, iCalendar's BYDAY names (RFC 5545).
struct Weekday {
    const char* code;    // "SU"
    const char* name{};  // "Sunday"
};
inline constexpr std::array<Weekday, 7> WEEKDAYS = {{{"SU", "Sunday"},
                                                     {"MO", "Monday"},
                                                     {"TU", "Tuesday"},
                                                     {"WE", "Wednesday"},
                                                     {"TH", "Thursday"},
                                                     {"FR", "Friday"},
                                                     {"SA", "Saturday"}}};

// How a kind moves on to its next date (model/schedule.cpp has the rules).
enum class Rule {
    OneTime,        // no next date
    Annual,         // a year on; 29 February four years on
    Monthly,        // the same weekday in the same week of the next month (the fifth as the fourth)
    EveryTwoWeeks,  // 14 days on
    Weekly,         // 7 days on
    LastWeekday,    // the last such weekday of each month
};

// What every date of a reminder's chain has in common: with the kind, the time and the
// notes it makes the reminder's UID in an export, so the UID survives the update pass.
enum class Phase {
    Date,            // the date itself (nothing moves it)
    Weekday,         // serial mod 7
    DayOfFortnight,  // serial mod 14
    MonthAndDay,     // month * 100 + day
    WeekAndWeekday,  // week of the month (the fifth as the fourth) * 10 + weekday
    None,            // nothing beyond the code
};

struct Kind {
    std::string code;  // in the reminder file, and agenda's {kind}: "OT"
    Rule rule = Rule::OneTime;
    int weekday = -1;  // 0-6 for a last-weekday kind, -1 for the others
    // memora's screens. The kind menu lists the kinds that are not last weekdays by their
    // entry; the last weekdays share one entry there and are listed in the weekday menu.
    std::string menuEntry{};            // " One Time Reminder", " 1Sunday"
    std::string heading{};              // the add screen's row 6: "Reminder Type-  One Time"
    std::array<std::string, 2> told{};  // the add screen's rows 7 and 8: what the kind does
    std::string shown{};                // the Display/Edit screen's Reminder Type: " One Time"
    // memora-ical. The RRULE as export writes it, "" for none; in the monthly form {n}
    // stands for the week of the month (1-4) and {DD} for the weekday code of DTSTART.
    std::string rrule{};         // "FREQ=WEEKLY"
    std::string leapDayRrule{};  // an annual reminder on 29 February: its own RRULE
    Phase phase = Phase::Date;   // export's UID phase
    std::string name{};          // how import's lines name it: "every two weeks"
};

// The one-time kind's code: what a reminder that happens once is, and what an event memora
// cannot hold as a repeat becomes (its next occurrence).
inline constexpr const char* ONE_TIME_CODE = "OT";

// Every kind: one time, annual, monthly, every two weeks, weekly, and a last weekday for
// each day of WEEKDAYS in its order.
const std::vector<Kind>& kinds();
// The kind of a code, or nullptr for a code no row has (a damaged file).
const Kind* find_kind(const std::string& code);
// The first kind with this rule (for LastWeekday, the one of `weekday`).
const Kind& kind_of(Rule rule, int weekday = -1);

// The kind menu's entry that opens the weekday menu.
inline constexpr const char* LAST_WEEKDAY_MENU_ENTRY = " Last ??? of Month";
// The kind menu's kind entries, in order: the kinds that are not last weekdays, then the
// weekday menu's entry.
std::vector<std::string> kind_menu_entries();
// The weekday menu's entries: the last-weekday kinds, Sunday first.
std::vector<std::string> weekday_menu_entries();
// The kind chosen as entry `choice` (1 first) of the kind menu, or nullptr for the weekday
// menu's entry and anything past it.
const Kind* kind_menu_kind(int choice);
// Whether entry `choice` of the kind menu is the one that opens the weekday menu.
bool kind_menu_opens_weekdays(int choice);
// The kind chosen as entry `choice` of the weekday menu, or nullptr.
const Kind* weekday_menu_kind(int choice);

// The weekday 0-6 of a last-weekday code, or -1 for any other kind.
int weekday_of_code(const std::string& code);
// Whether a kind has a rule that moves it on: annual, monthly, every two weeks, weekly or
// a last weekday. One time, and a kind no rule knows (a damaged file), have none.
bool is_repeating_kind(const std::string& kind);
// Whether the kind happens once: erased once its date has passed, never dated before today.
bool is_one_time_kind(const std::string& kind);
// Whether the kind's date is given by its rule, never typed: the last weekdays.
bool is_last_weekday_kind(const std::string& kind);

}  // namespace memora
