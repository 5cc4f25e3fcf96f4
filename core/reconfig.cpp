// The six Reconfigure screens. Every change goes into the run's settings at once, so the
// next drawing (the top line's border, the preview of the main screen) already uses it;
// only End writes the file.
#include "core/reconfig.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/main_screen.h"
#include "core/run.h"
#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/windows.h"

namespace memora {

namespace {

using platform::Key;
namespace scan = platform::scan;

// The panel every screen shares: inside rows 14..20, columns 10..70 (frame on rows 13 and
// 21); the texts start at column 12 and are 57 characters wide.
constexpr int TEXT_COL = 12;
const std::string BLANK_LINE(57, ' ');
const std::string ESC_END_LINE = "   Press <Esc> to Abort or <End> to Save Configuration.  ";
const std::string NEXT_LINE = "         Press <Enter> for Next Configuration            ";
const std::string SCREEN_TITLE = "- Screen Configuration-";

const Key ENTER = Key::chr(13), ESC = Key::chr(27);
const Key UP = Key::ext(scan::UP), DOWN = Key::ext(scan::DOWN), RIGHT = Key::ext(scan::RIGHT),
          END = Key::ext(scan::END);

// The next value of a colour cycle; a value outside the cycle (possible from an edited
// file) stays as it is.
int reconfig_next(int value, std::initializer_list<int> cycle) {
    const int* first = cycle.begin();
    for (std::size_t i = 0; i < cycle.size(); ++i)
        if (first[i] == value) return first[(i + 1) % cycle.size()];
    return value;
}

bool reconfig_light_bg(int bg) { return bg == 2 || bg == 3 || bg == 7; }
bool reconfig_dark_bg(int bg) { return bg == 0 || bg == 1 || bg == 4 || bg == 5 || bg == 6; }

void reconfig_frame(Run& r, const std::string& title) {
    screen::TITLEBOX(r, 14, 10, 20, 70, 2, 14, 0, 0, 10, title);
}

// A text in the panel's colours (15 on 4), printed so that it leaves them in force.
void reconfig_text(Run& r, int row, int col, const std::string& text) {
    r.io.color(15, 4);
    r.io.locate(row, col);
    r.io.print(text);
}

void reconfig_line(Run& r, int row, const std::string& text) {
    reconfig_text(r, row, TEXT_COL, text);
}

void reconfig_esc_end_line(Run& r) {
    r.io.color(15, 1);
    r.io.locate(20, TEXT_COL);
    r.io.print(ESC_END_LINE);
}

// Waits for a key while the top line keeps the border, date, clock and alarm alive.
// Esc and End belong to every screen, so they are handled here: Esc leaves without
// writing (the changes stay in force for the run), End saves all eight settings first.
Key reconfig_key(Run& r) {
    for (;;) {
        if (auto k = r.io.poll_key()) {
            if (*k == ESC) redraw_main();
            if (*k == END) {
                CFGWRITE(r);  // a failed write propagates to the general trap
                redraw_main();
            }
            return *k;
        }
        r.io.color(r.cfg.BORDERFG, r.cfg.BORDERBG);
        r.io.locate(1, 52);
        r.io.print(r.io.time_text());
        TOPLINE(r);  // waits a tenth of a second, less when a key arrives
    }
}

// The main screen as it will look in the new colours, under the panel.
void reconfig_preview(Run& r) {
    r.io.color(r.cfg.SCREENFG, r.cfg.SCREENBG);
    r.io.cls();
    MAINFRAME(r);
    MAINLIST(r);
}

// Screen 1, border colours.
int reconfig_border_colours(Run& r) {
    r.io.color(r.cfg.BORDERFG, r.cfg.BORDERBG);
    r.list.BORDERCHARS = {176, 177, 178};
    reconfig_frame(r, SCREEN_TITLE);
    reconfig_line(r, 15, "  Press <Down Arrow> to Change Border Background Colors ");
    reconfig_line(r, 17, "    or <Right Arrow> to Change Border Foreground Colors  ");
    reconfig_line(r, 19, NEXT_LINE);
    reconfig_esc_end_line(r);
    for (;;) {
        Key k = reconfig_key(r);
        if (k == DOWN)
            r.cfg.BORDERBG = reconfig_next(r.cfg.BORDERBG, {1, 4, 5, 6});
        else if (k == RIGHT)
            r.cfg.BORDERFG = reconfig_next(r.cfg.BORDERFG, {10, 11, 14, 15});
        else if (k == ENTER)
            return 2;
    }
}

// Screen 2, moving border: inside screen 1's frame. Y and N take effect at once, since
// the prompt's wait keeps running the top line.
int reconfig_moving_border(Run& r) {
    reconfig_line(r, 15, BLANK_LINE);
    reconfig_line(r, 17, BLANK_LINE);
    reconfig_line(r, 15, "            Do You Prefer the Moving Border?             ");
    switch (CFGYESNO(r)) {
        case 1:
            r.cfg.MOVEBORDER = 1;
            return 2;
        case 2:
            r.cfg.MOVEBORDER = 0;
            return 2;
        case 3:
            return 3;
        default:
            return 1;
    }
}

// Screen 3, main screen colours. The foreground goes with the background so the frame
// stays readable: black on the light ones, light cyan on the dark ones.
int reconfig_screen_colours(Run& r) {
    reconfig_frame(r, SCREEN_TITLE);
    reconfig_line(r, 15, BLANK_LINE);
    reconfig_line(r, 17, BLANK_LINE);
    reconfig_line(r, 15, "  Press <Down Arrow> to Change Data Screen Background or ");
    reconfig_line(r, 17, "  <Right Arrow> to Change Data Screen Foreground Colors  ");
    reconfig_line(r, 19, NEXT_LINE);
    reconfig_esc_end_line(r);
    Key k = reconfig_key(r);
    if (k == UP) return 2;
    if (k == ENTER) return 4;
    Config& c = r.cfg;
    if (k == DOWN) {
        int bg = reconfig_next(c.SCREENBG, {2, 3, 7, 0, 1, 4, 5, 6});
        if (bg != c.SCREENBG) c.SCREENFG = reconfig_light_bg(bg) ? 0 : 11;
        c.SCREENBG = bg;
    } else if (k == RIGHT) {
        if (reconfig_light_bg(c.SCREENBG))
            c.SCREENFG = reconfig_next(c.SCREENFG, {0, 1});
        else if (reconfig_dark_bg(c.SCREENBG))
            c.SCREENFG = reconfig_next(c.SCREENFG, {10, 11, 14, 15});
    }
    reconfig_preview(r);
    return 3;
}

// Screen 4, the colour of the reminder lines.
int reconfig_data_colours(Run& r) {
    reconfig_frame(r, SCREEN_TITLE);
    reconfig_line(r, 15, BLANK_LINE);
    reconfig_line(r, 15, "         Press <Down Arrow> to Change Data Colors        ");
    reconfig_line(r, 17, NEXT_LINE);
    reconfig_esc_end_line(r);
    Key k = reconfig_key(r);
    if (k == UP) return 3;
    if (k == ENTER) return 5;
    if (k == DOWN) r.cfg.DATAFG = reconfig_next(r.cfg.DATAFG, {0, 1, 10, 11, 14, 15});
    reconfig_preview(r);
    return 4;
}

// Screen 5, time format. Stored time texts keep the form they were entered in.
int reconfig_time_format(Run& r) {
    reconfig_frame(r, "- Time Format-");
    reconfig_line(r, 15, BLANK_LINE);
    reconfig_line(r, 15, "     If You Prefer the 12 Hour Time Format Press <1>     ");
    reconfig_line(r, 17, "      Else If You Prefer the 24 Hour Format Press <2>    ");
    reconfig_line(r, 19, NEXT_LINE);
    reconfig_esc_end_line(r);
    for (;;) {
        Key k = reconfig_key(r);
        if (k == Key::chr('1')) {
            r.cfg.TIMEFMT = 12;
            reconfig_text(r, 19, 23, " 12 Hour Time Mode Has Been Selected ");
        } else if (k == Key::chr('2')) {
            r.cfg.TIMEFMT = 24;
            reconfig_text(r, 19, 23, " 24 Hour Time Mode Has Been Selected ");
        } else if (k == ENTER) {
            return 6;
        } else if (k == UP) {
            return 4;
        }
    }
}

// Screen 6, date order; the last screen, so Enter does nothing here.
int reconfig_date_format(Run& r) {
    static constexpr std::array<const char*, 6> LINES = {
        "  This section lets you select the European Date Format  ",
        " If the computer date command does not print the date in ",
        "  European format you must add a 'Country' statement to  ",
        "      your CONFIG.SYS file! - See your DOS manual.       ",
        "       Press <U> for USA Date Format (Mo,Dy,Yr)          ",
        "     or Press <E> for European Format (Dy,Mo,Yr)         ",
    };
    reconfig_frame(r, "- Date Format-");
    reconfig_line(r, 15, BLANK_LINE);
    for (int i = 0; i < 6; ++i) reconfig_line(r, 14 + i, LINES[i]);
    reconfig_esc_end_line(r);
    for (;;) {
        Key k = reconfig_key(r);
        if (k == Key::chr('U') || k == Key::chr('u')) {
            r.cfg.DATEFMT = DATEFMT_US;
            reconfig_line(r, 14, "         United States Format has been selected          ");
        } else if (k == Key::chr('E') || k == Key::chr('e')) {
            r.cfg.DATEFMT = DATEFMT_EUROPEAN;
            reconfig_line(r, 14, "          European Format has been selected              ");
        } else if (k == UP) {
            return 4;  // deliberately past the time format, back to the data colours
        }
    }
}

}  // namespace

void RECONFIG(Run& r) {
    int next = 1;
    for (;;) {
        switch (next) {
            case 1:
                next = reconfig_border_colours(r);
                break;
            case 2:
                next = reconfig_moving_border(r);
                break;
            case 3:
                next = reconfig_screen_colours(r);
                break;
            case 4:
                next = reconfig_data_colours(r);
                break;
            case 5:
                next = reconfig_time_format(r);
                break;
            default:
                next = reconfig_date_format(r);
                break;
        }
    }
}

int CFGYESNO(Run& r) {
    for (;;) {
        reconfig_text(r, 17, 24, " Please Choose- <Y/N>- ");
        Key k = reconfig_key(r);
        if (k == Key::chr('Y') || k == Key::chr('y')) return 1;
        if (k == Key::chr('N') || k == Key::chr('n')) return 2;
        if (k == ENTER) return 3;
        if (k == UP) return 4;
    }
}

}  // namespace memora
