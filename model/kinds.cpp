// The table of reminder kinds, the last weekdays made from the list of weekdays.
#include "model/kinds.h"

#include <cstddef>

namespace memora {

namespace {

// Row order is part of the behaviour: both menus number their entries by it, and kind_of falls
// back to the first row, so one time has to stay first. Moving a row moves its menu number as
// well.
std::vector<Kind> make_kinds() {
    std::vector<Kind> table = {
        {.code = ONE_TIME_CODE,
         .rule = Rule::OneTime,
         .menuEntry = " One Time Reminder",
         .heading = "Reminder Type-  One Time",
         .told = {"This One Time Reminder will be erased when the Posting Date",
                  "has been passed!- "},
         .shown = " One Time",
         .phase = Phase::Date,
         .name = "one-time"},
        {.code = "YR",
         .rule = Rule::Annual,
         .menuEntry = " Annual (Permanent)",
         .heading = "Reminder Type-  Annual",
         .told = {"This reminder will be posted on this date every year until", "it is deleted!-"},
         .shown = " Annual",
         .rrule = "FREQ=YEARLY",
         // libical writes BYMONTHDAY before BYMONTH whatever order it is given.
         .leapDayRrule = "FREQ=YEARLY;INTERVAL=4;BYMONTHDAY=29;BYMONTH=2",
         .phase = Phase::MonthAndDay,
         .name = "annual"},
        {.code = "MN",
         .rule = Rule::Monthly,
         .menuEntry = " Monthly (Permanent)",
         .heading = "Reminder Type-  Monthly",
         .told = {"This reminder will be posted on this approximate date each",
                  "month until it is deleted!-"},
         .shown = " Monthly",
         .rrule = "FREQ=MONTHLY;BYDAY={n}{DD}",
         .phase = Phase::WeekAndWeekday,
         .name = "monthly"},
        {.code = "BW",
         .rule = Rule::EveryTwoWeeks,
         .menuEntry = " BiWeekly (Permanent)",
         .heading = "Reminder Type-  BiWeekly",
         .told = {"This reminder will be posted on the same day every other",
                  "week until it is deleted!-"},
         .shown = " BiWeekly",
         .rrule = "FREQ=WEEKLY;INTERVAL=2",
         .phase = Phase::DayOfFortnight,
         .name = "every two weeks"},
        {.code = "WK",
         .rule = Rule::Weekly,
         .menuEntry = " Weekly(Permanent)",
         .heading = "Reminder Type-  Weekly",
         .told = {"This reminder will be posted on the same day each week until",
                  "it is deleted!-"},
         .shown = " Weekly",
         .rrule = "FREQ=WEEKLY",
         .phase = Phase::Weekday,
         .name = "weekly"},
    };
    // The position w serves as the weekday number, 0 for Sunday, and w + 1 as the menu digit. For
    // w = 2 the row gets code "TU", entry " 3Tuesday" and rule "FREQ=MONTHLY;BYDAY=-1TU".
    for (std::size_t w = 0; w < WEEKDAYS.size(); ++w) {
        const std::string code = WEEKDAYS[w].code, name = WEEKDAYS[w].name;
        table.push_back(
            {.code = code,
             .rule = Rule::LastWeekday,
             .weekday = static_cast<int>(w),
             .menuEntry = " " + std::to_string(w + 1) + name,  // the digit is the hotkey
             .heading = "Reminder Type- Last " + name + " of Month",
             .told = {"This reminder will be posted on the last " + name + " of each month",
                      "until it is deleted-"},
             .shown = " Last " + name,
             .rrule = "FREQ=MONTHLY;BYDAY=-1" + code,
             .phase = Phase::None,
             .name = "last " + name});
    }
    return table;
}

}  // namespace

const std::vector<Kind>& kinds() {
    // Built on the first call and kept unchanged until the program ends, so the pointers and
    // references the lookups below hand out stay valid and callers must not delete them.
    static const std::vector<Kind> table = make_kinds();
    return table;
}

// The match is exact, case included: "ot" finds no row.
const Kind* find_kind(const std::string& code) {
    for (const Kind& k : kinds())
        if (k.code == code) return &k;
    return nullptr;
}

// The weekday counts only for LastWeekday, where 2 gives the "TU" row; for the other rules it is
// ignored.
const Kind& kind_of(Rule rule, int weekday) {
    for (const Kind& k : kinds())
        if (k.rule == rule && (rule != Rule::LastWeekday || k.weekday == weekday)) return k;
    return kinds().front();  // every rule has a row; a weekday out of 0-6 gets one time
}

std::vector<std::string> kind_menu_entries() {
    std::vector<std::string> entries;
    for (const Kind& k : kinds())
        if (k.rule != Rule::LastWeekday) entries.push_back(k.menuEntry);
    // The shared entry has to come last, because kind_menu_opens_weekdays takes the length of this
    // list as its number.
    entries.emplace_back(LAST_WEEKDAY_MENU_ENTRY);
    return entries;
}

std::vector<std::string> weekday_menu_entries() {
    std::vector<std::string> entries;
    for (const Kind& k : kinds())
        if (k.rule == Rule::LastWeekday) entries.push_back(k.menuEntry);
    return entries;
}

const Kind* kind_menu_kind(int choice) {
    int entry = 0;
    // The entry number goes up only on rows that are not last weekdays, since && stops before
    // ++entry on the others. Choice 4 therefore gives "BW", while 0 and 6 match nothing and return
    // nullptr.
    for (const Kind& k : kinds())
        if (k.rule != Rule::LastWeekday && ++entry == choice) return &k;
    return nullptr;
}

bool kind_menu_opens_weekdays(int choice) {
    // Five kinds and the shared entry make six, so only choice 6 opens the weekday menu.
    return choice == static_cast<int>(kind_menu_entries().size());
}

const Kind* weekday_menu_kind(int choice) {
    int entry = 0;
    // Counts the last-weekday rows alone, so numbering starts again at 1 for Sunday and choice 3
    // gives Tuesday, in step with the digit in its menu text.
    for (const Kind& k : kinds())
        if (k.rule == Rule::LastWeekday && ++entry == choice) return &k;
    return nullptr;
}

int weekday_of_code(const std::string& code) {
    const Kind* k = find_kind(code);
    return k ? k->weekday : -1;
}

// Not the opposite of is_one_time_kind: for a code without a row, both return false.
bool is_repeating_kind(const std::string& kind) {
    const Kind* k = find_kind(kind);
    return k && k->rule != Rule::OneTime;
}

bool is_one_time_kind(const std::string& kind) { return kind == ONE_TIME_CODE; }

// Relies on the other rows keeping the default weekday of -1; setting one to 0 or more would make
// its kind count as a last weekday.
bool is_last_weekday_kind(const std::string& kind) { return weekday_of_code(kind) >= 0; }

}  // namespace memora
