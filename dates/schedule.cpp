// The update pass and the date rule of each kind of reminder.
#include "dates/schedule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/run.h"
#include "core/store.h"
#include "dates/calendar.h"

namespace memora {

namespace {

// The weekday codes of the last-weekday kind, in weekday order (0 Sunday).
constexpr std::array<const char*, 7> WEEKDAY_CODES = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// The weekday 0-6 of a last-weekday code, or -1 for any other kind.
int weekday_of_code(const std::string& code) {
    for (int w = 0; w < 7; ++w)
        if (code == WEEKDAY_CODES[w]) return w;
    return -1;
}

// The weekday 0-6 of a serial.
int weekday_of(double serial) { return static_cast<int>(serial - 7 * std::floor(serial / 7)); }

// Annual: a year on, or four years for 29 February, until not before today. The years
// are counted in full: a two-digit year would run from 79 back to 80 (1980) at the end
// of the window and never reach today.
double next_annual(Run& r, double old) {
    const DateTexts t = SER2DATE(old, r.cfg.DATEFMT);
    const int step = t.month == 2 && t.day == 29 ? 4 : 1;
    int year = t.year;
    double next;
    do {
        year += step;
        next = DATE2SER(t.month, t.day, year);
    } while (next < r.TODAY);
    return next;
}

// One monthly step: the same weekday in the same week of the next month. A fifth week
// counts as the fourth, and the reminder stays in the fourth from then on, since the
// next step starts from the date this one gives.
double next_monthly_step(Run& r, double old) {
    const DateTexts t = SER2DATE(old, r.cfg.DATEFMT);
    const int week = std::min(WEEKOFMONTH(t.day), 4);
    const int target = t.month % 12 + 1;
    // Four or five weeks on always lands there; the further weeks are never needed.
    for (int weeks = 4; weeks <= 12; ++weeks) {
        const double candidate = old + 7 * weeks;
        const DateTexts c = SER2DATE(candidate, r.cfg.DATEFMT);
        if (c.month == target && WEEKOFMONTH(c.day) == week) return candidate;
    }
    return old + 28;
}

double next_monthly(Run& r, double old) {
    double next = old;
    do {
        next = next_monthly_step(r, next);
    } while (next < r.TODAY);
    return next;
}

// Whole steps of `days` until not before today.
double next_by_days(Run& r, double old, int days) {
    if (old >= r.TODAY) return old;
    return old + days * std::ceil((r.TODAY - old) / days);
}

// The slots of one update pass: n slots visited, successors appended after them.
struct UpdatePass {
    int n = 0;
    int appended = 0;
};

// Moves the reminder in slot i on. The old slot becomes the past-occurrence copy and the
// successor, with the new date and the unmarked warning, goes after the pass's slots.
// A temporarily deleted reminder comes back: both copy and successor are "ON".
void ADVANCEREM(Run& r, int i, UpdatePass& pass) {
    Reminder& rem = r.table[i];
    const double next = next_date(r, rem);
    if (rem.status == "TD") rem.status = "ON";
    const bool repeats = rem.kind != "OT" && next != rem.date;
    if (repeats) {
        const int slot = pass.n + pass.appended + 1;
        if (slot > MAXSLOTS) {
            // No room for a successor: the reminder itself moves on, without a copy of
            // its past date, so no live reminder is ever lost.
            rem.date = next;
            return;
        }
        ++pass.appended;
        r.table[slot] = rem;
        r.table[slot].date = next;
    }
    // The mark must take the copy to PASTMARK or more, or the next pass would move it on
    // again and append a second successor: a negative warning (from a file written by
    // something else) counts as none on the copy, which never rings anyway.
    rem.warnMinutes = static_cast<std::int16_t>(std::max<int>(rem.warnMinutes, 0) + PASTMARK);
}

}  // namespace

int WEEKOFMONTH(int day) { return 1 + static_cast<int>(std::floor(day / 7.1)); }

double LASTWKDAY(Run& r, const std::string& code) {
    const int weekday = weekday_of_code(code);
    if (weekday < 0) return r.TODAY;  // not a weekday code: no month has such a day
    const DateTexts today = SER2DATE(r.TODAY, r.cfg.DATEFMT);
    int month = today.month, year = today.year;
    for (;;) {
        const double last = DATE2SER(month, month_length(month, year), year);
        // The last seven days of a month hold every weekday once.
        const double found = last - (weekday_of(last) - weekday + 7) % 7;
        if (found >= r.TODAY) return found;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

double next_date(Run& r, const Reminder& rem) {
    const double old = rem.date;
    if (rem.kind == "YR") return next_annual(r, old);
    if (rem.kind == "MN") return next_monthly(r, old);
    if (rem.kind == "BW") return next_by_days(r, old, 14);
    if (rem.kind == "WK") return next_by_days(r, old, 7);
    if (weekday_of_code(rem.kind) >= 0) return LASTWKDAY(r, rem.kind);
    // One time, or a kind no rule knows (a damaged file): it has no next date, and ends
    // as a past-occurrence copy like a one-time reminder.
    return old;
}

void UPDATEALL(Run& r) {
    UpdatePass pass;
    pass.n = std::min(r.RECCOUNT, MAXSLOTS);
    for (int i = 1; i <= pass.n; ++i) {
        Reminder& rem = r.table[i];
        if (rem.date < 1) continue;  // an empty slot
        const bool copy = rem.warnMinutes >= PASTMARK;
        if (copy && rem.date < r.TODAY - 3) {
            rem.date = 0;
            rem.warnMinutes = 0;
        } else if (!copy && rem.date < r.TODAY) {
            ADVANCEREM(r, i, pass);
        }
    }
    r.RECCOUNT = pass.n + pass.appended;
    SORTSAVE(r);
    LOADREMS(r);
}

}  // namespace memora
