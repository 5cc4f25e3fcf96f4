// The update pass and the date rule of each kind of reminder.
#include "model/schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/calendar.h"

namespace memora {

namespace {

// Annual: a year on, or four years for 29 February, until not before today. The years
// are counted in full: a two-digit year would run from 79 back to 80 (1980) at the end
// of the window and never reach today.
double next_annual(double today, double old) {
    const DateTexts t = SER2DATE(old, DATEFMT_US);
    const int step = t.month == 2 && t.day == 29 ? 4 : 1;
    int year = t.year;
    double next;
    do {
        year += step;
        next = DATE2SER(t.month, t.day, year);
    } while (next < today);
    return next;
}

// One monthly step: the same weekday in the same week of the next month. A fifth week
// counts as the fourth, and the reminder stays in the fourth from then on, since the
// next step starts from the date this one gives.
double next_monthly_step(double old) {
    const DateTexts t = SER2DATE(old, DATEFMT_US);
    const int week = std::min(WEEKOFMONTH(t.day), 4);
    const int target = t.month % 12 + 1;
    // Four or five weeks on always lands there; the further weeks are never needed.
    for (int weeks = 4; weeks <= 12; ++weeks) {
        const double candidate = old + 7 * weeks;
        const DateTexts c = SER2DATE(candidate, DATEFMT_US);
        if (c.month == target && WEEKOFMONTH(c.day) == week) return candidate;
    }
    return old + 28;
}

double next_monthly(double today, double old) {
    double next = old;
    do {
        next = next_monthly_step(next);
    } while (next < today);
    return next;
}

// Whole steps of `days` until not before today.
double next_by_days(double today, double old, int days) {
    if (old >= today) return old;
    return old + days * std::ceil((today - old) / days);
}

// The slots of one update pass: n slots visited, successors appended after them.
struct UpdatePass {
    int n = 0;
    int appended = 0;
};

// Moves the reminder in slot i on. The old slot becomes the past-occurrence copy and the
// successor, with the new date and the unmarked warning, goes after the pass's slots.
// A temporarily deleted reminder comes back: both copy and successor are "ON".
void ADVANCEREM(ReminderTable& table, double today, int i, UpdatePass& pass) {
    Reminder& rem = table[i];
    const double next = next_date(today, rem);
    if (rem.status == "TD") rem.status = "ON";
    const bool repeats = is_repeating_kind(rem.kind) && next != rem.date;
    if (repeats) {
        const int slot = pass.n + pass.appended + 1;
        if (slot > MAXSLOTS) {
            // No room for a successor: the reminder itself moves on, without a copy of
            // its past date, so no live reminder is ever lost.
            rem.date = next;
            return;
        }
        ++pass.appended;
        table[slot] = rem;
        table[slot].date = next;
    }
    // The mark must take the copy to PASTMARK or more, or the next pass would move it on
    // again and append a second successor: a negative warning (from a file written by
    // something else) counts as none on the copy, which never rings anyway.
    rem.warnMinutes = static_cast<std::int16_t>(std::max<int>(rem.warnMinutes, 0) + PASTMARK);
}

}  // namespace

int WEEKOFMONTH(int day) { return 1 + static_cast<int>(std::floor(day / 7.1)); }

double LASTWKDAY(double today, const std::string& code) {
    const int weekday = weekday_of_code(code);
    if (weekday < 0) return today;  // not a weekday code: no month has such a day
    const DateTexts now = SER2DATE(today, DATEFMT_US);
    int month = now.month, year = now.year;
    for (;;) {
        const double last = DATE2SER(month, month_length(month, year), year);
        // The last seven days of a month hold every weekday once.
        const double found = last - (weekday_of(last) - weekday + 7) % 7;
        if (found >= today) return found;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

double next_date(double today, const Reminder& rem) {
    const double old = rem.date;
    const Kind* kind = find_kind(rem.kind);
    // A kind no rule knows (a damaged file) has no next date either, and ends as a
    // past-occurrence copy like a one-time reminder.
    if (!kind) return old;
    switch (kind->rule) {
        case Rule::OneTime:
            return old;
        case Rule::Annual:
            return next_annual(today, old);
        case Rule::Monthly:
            return next_monthly(today, old);
        case Rule::EveryTwoWeeks:
            return next_by_days(today, old, 14);
        case Rule::Weekly:
            return next_by_days(today, old, 7);
        case Rule::LastWeekday:
            return LASTWKDAY(today, kind->code);
    }
    return old;
}

int update_pass(ReminderTable& table, int count, double today) {
    UpdatePass pass;
    pass.n = std::min(count, MAXSLOTS);
    for (int i = 1; i <= pass.n; ++i) {
        Reminder& rem = table[i];
        if (rem.date < 1) continue;  // an empty slot
        const bool copy = rem.warnMinutes >= PASTMARK;
        if (copy && rem.date < today - 3) {
            rem.date = 0;
            rem.warnMinutes = 0;
        } else if (!copy && rem.date < today) {
            ADVANCEREM(table, today, i, pass);
        }
    }
    return pass.n + pass.appended;
}

}  // namespace memora
