// The reference list: the reminders page by page, and the question for a reference number.
// Its pager keeps its own rules: Up moves the anchor back 18 and, below slot 1, forward
// again by 18; the delete list sets its end flag only past the last reminder. The List
// command's pager looks alike but clamps at 1, so the two are kept apart on purpose.
#include <cmath>
#include <string>

#include "core/run.h"
#include "editing/display_edit.h"
#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/editors.h"

namespace memora {

namespace {

constexpr int PAGE_LINES = 19;  // rows 4 to 22
using screen::EndKey;

struct RefPager {
    int F = 0;  // first listed slot
    int N = 0;  // anchor used by Up
    int S = 0;  // first slot of the page on the screen
    int I = 0;  // slot the listing reached
    int E = 0;  // 1: nothing more to list
};

void reflist_print(Run& r, int row, int col, const std::string& text) {
    r.io.locate(row, col);
    r.io.print(text);
}

std::string reflist_number(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// Lists one page under the column headings, from slot S; leaves I at the last listed slot,
// or sets E when the listing ran past the last reminder.
void reflist_page(Run& r, RefPager& p, RefListUse use) {
    const Config& c = r.cfg;
    r.io.color(c.DATAFG, c.SCREENBG);
    r.io.cls();
    r.io.color(c.BORDERFG, c.BORDERBG);
    reflist_print(r, 2, 2, "Day     Date");
    reflist_print(r, 2, 33, "-Note-");
    reflist_print(r, 2, 64, " Ref #  Status");
    r.io.color(c.DATAFG, c.SCREENBG);
    const int statusCol = use == RefListUse::Delete ? 74 : 75;
    p.I = p.S;
    for (int row = 4;; ++row, ++p.I) {
        if (p.I > r.RECCOUNT) {
            p.E = 1;
            return;
        }
        const Reminder& rem = r.table[p.I];
        const DateTexts t = SER2DATE(rem.date, c.DATEFMT);
        reflist_print(r, row, 2, t.WDAYABBR);
        reflist_print(r, row, 8, t.SHORTDATE);
        // A note longer than the dotted leader (from an edited file) gets no dots.
        const int dots = 48 - static_cast<int>(rem.note1.size());
        reflist_print(r, row, 18, rem.note1 + std::string(dots > 0 ? dots : 0, '.'));
        reflist_print(r, row, 66, reflist_number(p.I));
        reflist_print(r, row, statusCol, rem.status);
        if (row == 3 + PAGE_LINES) return;
    }
}

// A typed value names a reminder when, rounded to the nearest integer (an exact half to
// the even one, so 0.5 is 0), it is a slot from 1 to RECCOUNT. Only a slot that holds a
// reminder is taken: the blank slot an emptied file keeps is not one.
int reflist_chosen(Run& r, double value) {
    const double n = std::nearbyint(value);
    if (!(n >= 1 && n <= r.RECCOUNT)) return 0;
    const int slot = static_cast<int>(n);
    return r.table[slot].date >= 1 ? slot : 0;
}

}  // namespace

int REFLIST(Run& r, const std::string& prompt, RefListUse use) {
    RefPager p;
    p.F = r.RECCOUNT + 1;
    for (int i = 1; i <= r.RECCOUNT; ++i) {
        if (r.TODAY - 4 < r.table[i].date) {
            p.F = i;
            break;
        }
    }
    p.N = p.S = p.F;
    p.E = 0;
    reflist_page(r, p, use);
    for (;;) {
        r.io.color(15, 4);
        reflist_print(r, 24, 10, prompt);
        reflist_print(r, 25, 10, "         or press <Dwn Arrow> to contine listing-         ");
        // The display list also ends on a page that reaches the last reminder; the delete
        // list shows one more page holding only that reminder.
        if (use == RefListUse::Display && p.I >= r.RECCOUNT) p.E = 1;
        r.io.locate(25, 60);
        double value = 0;
        r.MAXLEN = 3;
        screen::NUMINP(r, value);
        const EndKey key = r.EXITCODE;
        if (key == EndKey::Esc) redraw_main();
        if (key == EndKey::Down) {
            if (p.E == 1) redraw_main();
            p.N = p.S;
            p.S = p.I;
            reflist_page(r, p, use);
            continue;
        }
        if (key == EndKey::Up && p.F <= p.S) {
            p.N -= 18;
            if (p.N < 1) p.N += 18;
            p.S = p.N;
            p.E = 0;
            reflist_page(r, p, use);
            continue;
        }
        if (const int slot = reflist_chosen(r, value)) return slot;
    }
}

}  // namespace memora
