// The List command: every current reminder, temporarily deleted ones included, 19 to a
// page, paged with Down and Up.
#include <algorithm>
#include <string>

#include "core/main_screen.h"
#include "core/run.h"
#include "core/update.h"
#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/editors.h"

namespace memora {

namespace {

constexpr int LIST_TOP_ROW = 4, LIST_BOTTOM_ROW = 22;  // 19 lines
constexpr int NOTE_WIDTH = 48;

void put(Run& r, int row, int col, const std::string& text) {
    r.io.locate(row, col);
    r.io.print(text);
}

void listcmd_line(Run& r, int row, int slot) {
    const Reminder& rem = r.table[slot];
    const DateTexts t = SER2DATE(rem.date, r.cfg.DATEFMT);
    put(r, row, 2, t.WDAYABBR);
    put(r, row, 8, t.SHORTDATE);
    // Dots lead the eye from the note to its number; a note longer than the field (from an
    // edited file) gets none and is cut where the number starts.
    std::string note = rem.note1.substr(0, NOTE_WIDTH);
    note += std::string(static_cast<std::size_t>(NOTE_WIDTH) - note.size(), '.');
    put(r, row, 18, note);
    put(r, row, 66, " " + std::to_string(slot) + " ");
    put(r, row, 75, rem.status);
}

// Draws the page starting at slot s; returns the last slot shown (the next page starts
// there, so one line is repeated), or RECCOUNT + 1 when the table ran out first. Sets the
// end flag when the page reached the last slot.
int listcmd_page(Run& r, int s, bool& end) {
    r.io.color(r.cfg.DATAFG, r.cfg.SCREENBG);
    r.io.cls();
    r.io.color(r.cfg.BORDERFG, r.cfg.BORDERBG);
    put(r, 2, 2, "Day     Date");
    put(r, 2, 33, "-Note-");
    put(r, 2, 64, " Ref #  Status");
    r.io.color(r.cfg.DATAFG, r.cfg.SCREENBG);
    int i = s;
    for (int row = LIST_TOP_ROW;; ++row, ++i) {
        if (i > r.RECCOUNT) {
            end = true;
            break;
        }
        listcmd_line(r, row, i);
        if (row == LIST_BOTTOM_ROW) break;
    }
    if (i >= r.RECCOUNT) end = true;
    return i;
}

}  // namespace

void LISTCMD(Run& r) {
    UPDATEALL(r);
    int first = r.RECCOUNT + 1;
    for (int i = 1; i <= r.RECCOUNT; ++i) {
        if (r.table[i].date > r.TODAY - 4) {
            first = i;
            break;
        }
    }
    int anchor = first, start = first;
    for (;;) {
        bool end = false;
        const int reached = listcmd_page(r, start, end);
        for (;;) {
            r.io.color(15, 4);
            put(r, 24, 23, " Press <Dwn Arrow> to continue listing-");
            r.io.locate(25, 62);
            screen::ONEKEYIN(r);
            if (r.EXITCODE == screen::EndKey::Esc) redraw_main();
            if (r.EXITCODE == screen::EndKey::Down) {
                if (end) redraw_main();
                anchor = start;
                start = reached;
                break;
            }
            if (r.EXITCODE == screen::EndKey::Up && first <= start) {
                anchor = std::max(anchor - 18, 1);
                start = anchor;
                break;
            }
        }
    }
}

}  // namespace memora
