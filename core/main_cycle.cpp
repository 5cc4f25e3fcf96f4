// The main cycle, the main screen's key wait, the main-menu dispatch and Quit.
#include "core/main_cycle.h"

#include <array>
#include <optional>
#include <string>

#include "core/dates.h"
#include "core/error_report.h"
#include "core/main_screen.h"
#include "core/reconfig.h"
#include "core/report.h"
#include "core/run.h"
#include "core/store.h"
#include "core/update.h"
#include "editing/add.h"
#include "editing/delete_erase.h"
#include "editing/display_edit.h"
#include "model/reminder.h"
#include "platform/cells.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/editors.h"
#include "screen/menus.h"

namespace memora {

namespace {

// The part of the main screen the pointer is held to: the list, rows 5-23, columns 3-77,
// in pointer units of 8 per cell.
constexpr int PTR_VMIN = (5 - 1) * 8, PTR_HMIN = (3 - 1) * 8;
constexpr int PTR_VMAX = (23 - 1) * 8, PTR_HMAX = (77 - 1) * 8;
// Where the pointer is placed when the wait starts: row 14, column 39.
constexpr int PTR_HOME_X = (39 - 1) * 8, PTR_HOME_Y = (14 - 1) * 8;

bool same_day(const platform::SystemDate& a, const platform::SystemDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Row 1 blank in the border colours, and the shades back in their first order.
void mainkeys_prepare(Run& r) {
    r.io.color(r.cfg.BORDERFG, r.cfg.BORDERBG);
    r.io.locate(1, 1);
    r.io.print(std::string(platform::COLS, ' '));
    r.list.BORDERCHARS = {176, 177, 178};
    screen::PTRLIMITS(r, PTR_VMIN, PTR_HMIN, PTR_VMAX, PTR_HMAX);
    screen::PTRSETPOS(r, PTR_HOME_X, PTR_HOME_Y);
    screen::PTRSHOW(r);
}

void hide_pointer(Run& r) { screen::PTRHIDE(r); }

// One key on the main screen; returns normally only for a key that is ignored.
void mainkeys_key(Run& r, platform::Key key) {
    namespace scan = platform::scan;
    if (!key.extended) {
        if (key.code == 27) {
            hide_pointer(r);
            QUITPROG(r);
        }
        return;
    }
    switch (key.code) {
        case scan::ALT_M:
            hide_pointer(r);
            screen::MAINMENU(r);
            MAINDISPATCH(r);
            redraw_main();
        case scan::ALT_X:
            hide_pointer(r);
            QUITPROG(r);
        case scan::ALT_H:
            hide_pointer(r);
            HELPSCRN(r);
            redraw_main();
        case scan::DOWN:
        case scan::PGDN:
            hide_pointer(r);
            NEXTPAGE(r);
            redraw_main();
        case scan::UP:
        case scan::PGUP:
            hide_pointer(r);
            PREVPAGE(r);
            redraw_main();
        case scan::HOME:
            hide_pointer(r);
            FIRSTPAGE(r);
            redraw_main();
        default:
            return;
    }
}

}  // namespace

void MAINCYCLE(Run& r) {
    for (;;) try {
            REDRAWMAIN(r);
        } catch (const RedrawMain&) {
        } catch (const RuntimeError& e) {
            // The general trap: report, then a fresh main screen. A failure while
            // reporting ends the run.
            try {
                ERRREPORT(r, e.number);
            } catch (const RuntimeError& again) {
                throw EndProgram{again.number};
            }
        }
}

void REDRAWMAIN(Run& r) {
    r.SCRNMODE.clear();
    r.io.color(r.cfg.SCREENFG, r.cfg.SCREENBG);
    r.io.cls();
    // The day the screen is drawn for, read before today's serial: should midnight pass
    // while the screen is built, the wait sees the new day and draws it again.
    r.list.shownDate = r.io.date();
    SETTODAY(r);
    UPDATEALL(r);
    MAINFRAME(r);
    MAINLIST(r);
    // The list's date conversions overwrote today's texts, which the top line shows.
    SETTODAY(r);
    MAINKEYS(r);
}

void MAINKEYS(Run& r) {
    mainkeys_prepare(r);
    for (;;) {
        // Left overnight, the screen follows the new day: a redraw runs the update pass
        // and rebuilds today's date, colours and alarms. Checked before the step, so the
        // old day's alarm list never rings in the new day.
        if (!same_day(r.io.date(), r.list.shownDate)) redraw_main();
        TOPLINE(r);
        if (auto key = r.io.poll_key()) {
            r.store.holdSaves = false;
            mainkeys_key(r, *key);
            continue;
        }
        const screen::Press press = screen::PTRPRESS(r);
        if (press.count > 0) {
            r.store.holdSaves = false;
            hide_pointer(r);
            r.CLICKROW = press.y / 8 + 1;
            r.CLICKCOL = press.x / 8 + 1;
            CLICKACTION(r, r.CLICKROW);
            // A click that took nothing: the wait goes on with the pointer back.
            screen::PTRSHOW(r);
        }
    }
}

void MAINDISPATCH(Run& r) {
    using screen::MainEntry;
    switch (static_cast<MainEntry>(r.MENUCHOICE)) {
        case MainEntry::Add:
            ADDREM(r);
            break;
        case MainEntry::TemporaryDelete:
            TEMPDELCMD(r);
            break;
        case MainEntry::Erase:
            ERASECMD(r);
            break;
        case MainEntry::DisplayEdit:
            DISPLAYCMD(r);
            break;
        case MainEntry::List:
            LISTCMD(r);
            break;
        case MainEntry::Print:
            PRINTREP(r);
            break;
        case MainEntry::ClearDataBase:
            PURGEALL(r);
            break;
        case MainEntry::Reconfigure:
            RECONFIG(r);
            break;
        case MainEntry::SelectFile:
            SELECTFILE(r);
            break;
        case MainEntry::Quit:
            QUITPROG(r);
            break;
        case MainEntry::MenuExit:
        default:
            break;
    }
    redraw_main();
}

void QUITPROG(Run& r) {
    if (r.PTRSHOWN || r.io.mouse_shown()) hide_pointer(r);
    r.io.color(14, 1);
    r.io.cls();
    throw EndProgram{};
}

}  // namespace memora
