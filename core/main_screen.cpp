// The main screen: the frame with its four columns, the page of reminders, paging and the
// click action on a list line.
#include "core/main_screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/main_cycle.h"
#include "core/run.h"
#include "editing/delete_erase.h"
#include "editing/display_edit.h"
#include "model/calendar.h"
#include "model/list_line.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/menus.h"

namespace memora {

namespace {

constexpr int LIST_FIRST_ROW = 5, LIST_LAST_ROW = 23;
constexpr int DIVIDERS[] = {21, 28, 72};

void put(Run& r, int row, int col, const std::string& text) {
    r.io.locate(row, col);
    r.io.print(text);
}

std::string ch(std::uint8_t c, int count = 1) {
    return std::string(static_cast<std::size_t>(count), static_cast<char>(c));
}

// A frame line: its left corner at column 2, `count` fill characters from column 3, its
// right corner at column 79 (the longer lines run on to column 80 underneath it).
void frame_line(Run& r, int row, std::uint8_t left, std::uint8_t fill, int count,
                std::uint8_t right) {
    put(r, row, 2, ch(left) + ch(fill, count));
    put(r, row, 79, ch(right));
}

std::string ref_field(int slot) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", slot);
    return buf;
}

// Finds the top of the list: the first slot dated three days ago or later.
void mainlist_top(Run& r) {
    for (int i = 1; i <= r.RECCOUNT; ++i) {
        if (r.table[i].date >= r.TODAY - 3) {
            r.list.LISTTOP = r.list.PAGESTART = i;
            return;
        }
    }
    r.list.LISTTOP = r.list.PAGEFIRST = 0;
    r.list.PAGELAST = r.RECCOUNT;
}

// One list line at row `row`, coloured by its date against today.
void mainlist_line(Run& r, int row, int slot) {
    const Reminder& rem = r.table[slot];
    if (rem.date < r.TODAY) {
        r.io.color(8, r.cfg.SCREENBG);
    } else if (rem.date == r.TODAY) {
        r.io.color(r.cfg.SCREENBG, r.cfg.DATAFG);
    } else {
        r.io.color(r.cfg.DATAFG, r.cfg.SCREENBG);
    }
    const ListLine line = list_line(rem, rem.date, r.cfg);
    // Each text is printed whole; a later one covers whatever runs past its column.
    put(r, row, line.date.column, line.date.text);
    if (!line.time.text.empty()) put(r, row, line.time.column, line.time.text);
    put(r, row, line.note.column, line.note.text);
    put(r, row, LIST_REF_COLUMN, ref_field(slot));
}

}  // namespace

void MAINFRAME(Run& r) {
    r.io.cls();
    r.io.color(r.cfg.SCREENFG, r.cfg.SCREENBG);
    frame_line(r, 2, 201, 205, 77, 187);
    for (int row = 3; row <= 23; ++row) {
        put(r, row, 2, ch(186));
        put(r, row, 79, ch(186));
    }
    frame_line(r, 4, 204, 205, 78, 185);
    for (int row = 6; row <= 22; row += 2) frame_line(r, row, 199, 196, 78, 182);
    frame_line(r, 24, 200, 205, 77, 188);
    for (int col : DIVIDERS) {
        put(r, 2, col, ch(209));
        put(r, 3, col, ch(179));
        put(r, 4, col, ch(216));
        for (int row = 5; row <= 23; ++row) put(r, row, col, ch(row % 2 == 0 ? 197 : 179));
        put(r, 24, col, ch(207));
    }
    r.io.color(r.cfg.SCREENBG, r.cfg.SCREENFG);
    put(r, 2, 24, " Current Reminder file>>  " + r.active.title + " ");
    r.io.color(r.cfg.SCREENFG, r.cfg.SCREENBG);
    put(r, 3, 8, " Date");
    put(r, 3, 22, " Time");
    put(r, 3, 48, " Notes ");
    put(r, 3, 73, " Ref #");
    r.io.color(14, 0);
    put(r, 24, 10, " Press ALT(X) to Exit -  ALT(M) for Menu -  ALT(H) for Help ");
}

void MAINLIST(Run& r) {
    ListState& l = r.list;
    l.ROWMAP.fill(0);
    r.io.color(r.cfg.DATAFG, r.cfg.SCREENBG);
    // A start beyond the table (it shrank since the page was chosen) is the top again. So
    // is the top page's own start: the update pass may have erased slots before it and
    // moved every later reminder down, and the first page must still begin three days back.
    if (l.PAGESTART > r.RECCOUNT || l.PAGESTART == l.LISTTOP) l.PAGESTART = 0;
    if (l.PAGESTART <= 0) {
        mainlist_top(r);
        if (l.PAGESTART <= 0) return;
    }
    int row = 3;
    for (int s = l.PAGESTART; s <= r.RECCOUNT; ++s) {
        // Temporarily deleted reminders, and blank slots, are passed over but reached.
        if (r.table[s].status == "TD" || r.table[s].date < 1) {
            l.PAGELAST = s;
            continue;
        }
        row += 2;
        if (row == LIST_FIRST_ROW) l.PAGEFIRST = s;
        mainlist_line(r, row, s);
        l.ROWMAP[static_cast<std::size_t>(row)] = s;
        l.PAGELAST = s;
        if (row == LIST_LAST_ROW) break;
    }
}

// Every paging key ends in a full redraw, so the update, sort and save cycle runs after it.
void NEXTPAGE(Run& r) {
    ListState& l = r.list;
    l.PAGESTART = r.RECCOUNT > l.PAGELAST ? l.PAGELAST + 1 : 0;
    redraw_main();
}

void PREVPAGE(Run& r) {
    ListState& l = r.list;
    if (l.LISTTOP < l.PAGEFIRST) {
        l.PAGESTART = std::max(l.PAGEFIRST - 10, l.LISTTOP);
    } else {
        l.PAGESTART = 0;
    }
    redraw_main();
}

void FIRSTPAGE(Run& r) {
    r.list.PAGESTART = 0;
    redraw_main();
}

void CLICKACTION(Run& r, int row) {
    if (row < LIST_FIRST_ROW || row > LIST_LAST_ROW) return;
    const int s = r.list.ROWMAP[static_cast<std::size_t>(row)];
    if (s == 0) return;  // a separator row or an empty line: the wait goes on
    r.io.color(15, 4);
    put(r, row, LIST_REF_COLUMN, ref_field(s));
    screen::ACTIONMENU(r, row);
    using screen::LineAction;
    switch (static_cast<LineAction>(r.MENUCHOICE)) {
        case LineAction::TemporaryDelete:
            TEMPDEL(r, s);
            break;
        case LineAction::Erase:
            ERASEREM(r, s);
            break;
        case LineAction::DisplayEdit:
            r.SCRNMODE = "DD";
            EDITREM(r, s);
            break;
        case LineAction::MainMenu:
            screen::MAINMENU(r);
            MAINDISPATCH(r);
            break;
        case LineAction::CloseMenu:
        default:
            break;
    }
    redraw_main();
}

}  // namespace memora
