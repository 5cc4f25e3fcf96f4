// The bytes that bring the terminal from the cells it shows to the cells it should show,
// built here rather than by curses' update: one buffer a frame, handed over in one write.
//
// Curses' own update costs a cursor-movement search (terminfo strings formatted and
// compared) for every jump between changed cells, which was most of a moving-border frame,
// and before its screen has been through endwin() it also flushes after every one of them.
// This writer knows its screen is 80 x 25 with one attribute byte a cell, so it keeps the
// strings it needs ready: a cursor address for each cell, the look of each attribute byte,
// the glyph of each code. Curses still takes the terminal over and gives it back, clears it
// for a full redraw and shows the too-small notice.
#pragma once
#include <array>
#include <string>

#include "platform/cells.h"

namespace memora::platform::term {

// How colours reach the terminal: 16 foregrounds on 8 backgrounds, 8 on 8 with the bright
// ones bold, or none (a coloured background shows in reverse, bright text bold).
enum class ColourMode { Sixteen, Eight, None };

class FrameWriter {
  public:
    // Reads the terminal's strings from the description curses has loaded; colour_pairs
    // is the number of pairs the terminal has (Eight mode may lack the last one).
    FrameWriter(ColourMode colours, int colour_pairs, bool utf8);

    // The bytes for the cells that differ between `shown` and `now` (every cell when
    // `everything`), then the cursor as `now_cursor` says and, where the terminal has it,
    // its shape. Empty when nothing changed.
    std::string frame(const std::array<Cell, ROWS * COLS>& now,
                      const std::array<Cell, ROWS * COLS>& shown, bool everything,
                      const Cursor& now_cursor);

    // The terminal as curses believes it left it, for curses to draw on next: the PC's
    // light grey on black (curses' normal look, colour pair 0), the line-drawing set off
    // and the cursor in the top left corner (where its clear and notice leave it). What
    // the terminal shows is taken as unknown afterwards.
    std::string hand_back();
    void forget_cursor();

  private:
    struct Glyph {
        std::string bytes;
        bool alternate = false;  // from the terminal's line-drawing set
    };

    void move_to(int row, int col, const std::array<Cell, ROWS * COLS>& now);
    void put(int col, const Cell& cell);
    void put_last_cell(const std::array<Cell, ROWS * COLS>& now);
    void set_look(std::uint8_t attr, bool alternate);
    void place_cursor(const Cursor& k, const std::array<Cell, ROWS * COLS>& now);
    const std::string& address(int row, int col);
    const std::string& look(std::uint8_t attr);

    ColourMode colours_;
    int colour_pairs_;
    bool utf8_;

    std::string out_;
    int row_ = 0, col_ = 0;  // where the terminal's cursor is; 0 when not known
    int attr_ = -1;          // the attribute byte the terminal draws with; -1 not known
    int alternate_ = -1;     // whether the line-drawing set is on; -1 not known
    int cursor_visible_ = -1;
    int cursor_style_ = -1;

    std::array<Glyph, 256> glyphs_;
    std::array<std::string, 256> looks_;
    std::array<bool, 256> look_known_{};
    std::array<std::string, ROWS * COLS> addresses_;
    std::array<std::string, COLS> columns_;  // the column-only move, where there is one

    // Terminfo strings, without padding.
    std::string sgr0_, bold_, blink_, reverse_, setaf_, setab_, setf_, setb_;
    std::string smacs_, rmacs_, civis_, cnorm_, cup_, hpa_;
    std::string smam_, rmam_, smir_, rmir_, ich1_, ich_;
    bool auto_margins_ = false;
    bool sgr0_ends_alternate_ = false;
};

}  // namespace memora::platform::term
