#include "platform/term/frame_writer.h"

#include <cstring>
#include <type_traits>

#include "platform/cp437.h"
#include "platform/term/curses_inc.h"
#include "platform/term/glyphs.h"
#include "platform/term/tty.h"
// After curses: <term.h> names every capability as a macro, so nothing else follows it.
#include <term.h>

namespace memora::platform::term {

namespace {

// Cells a run may write again, unchanged, instead of jumping over them: a jump costs a
// cursor address of four to eight bytes.
constexpr int LONGEST_FILL = 4;

// Cells compared at once while looking for changes; a row holds a whole number of them.
constexpr int CHUNK = 4;
static_assert(COLS % CHUNK == 0);
static_assert(std::has_unique_object_representations_v<Cell>, "cells are compared as bytes");

// Light grey on black, what curses' own normal look (colour pair 0) shows.
constexpr std::uint8_t NORMAL_ATTR = 7;

// A capability with its parameters put in; empty when it is missing or malformed.
std::string format(const std::string& cap, int a) {
    const char* s = cap.empty() ? nullptr : tiparm(cap.c_str(), a);
    return s != nullptr ? std::string(s) : std::string();
}

std::string format(const std::string& cap, int a, int b) {
    const char* s = cap.empty() ? nullptr : tiparm(cap.c_str(), a, b);
    return s != nullptr ? std::string(s) : std::string();
}

int index(int row, int col) { return (row - 1) * COLS + (col - 1); }

// What curses draws for a line-drawing letter the terminal lacks (its own table, for the
// letters the glyphs use), so such a terminal shows what it showed when curses drew.
char curses_stand_in(char letter) {
    switch (letter) {
        case 'l':
        case 'm':
        case 'k':
        case 'j':
        case 'u':
        case 't':
        case 'v':
        case 'w':
        case 'n':
        case '`':
            return '+';
        case 'q':
            return '-';
        case 'x':
            return '|';
        case 'a':
            return ':';
        case 'f':
            return '\'';
        case 'g':
        case '0':
            return '#';
        case '~':
            return 'o';
        case ',':
        case 'y':
            return '<';
        case '+':
        case 'z':
            return '>';
        case '.':
            return 'v';
        case '-':
            return '^';
        case '{':
            return '*';
        case '}':
            return 'f';
        default:
            return 0;
    }
}

}  // namespace

FrameWriter::FrameWriter(ColourMode colours, int colour_pairs, bool utf8)
    : colours_(colours), colour_pairs_(colour_pairs), utf8_(utf8) {
    using tty::terminfo_string;
    sgr0_ = terminfo_string("sgr0");
    bold_ = terminfo_string("bold");
    blink_ = terminfo_string("blink");
    reverse_ = terminfo_string("rev");
    setaf_ = terminfo_string("setaf");
    setab_ = terminfo_string("setab");
    setf_ = terminfo_string("setf");
    setb_ = terminfo_string("setb");
    smacs_ = terminfo_string("smacs");
    rmacs_ = terminfo_string("rmacs");
    civis_ = terminfo_string("civis");
    cnorm_ = terminfo_string("cnorm");
    cup_ = terminfo_string("cup");
    hpa_ = terminfo_string("hpa");
    smam_ = terminfo_string("smam");
    rmam_ = terminfo_string("rmam");
    smir_ = terminfo_string("smir");
    rmir_ = terminfo_string("rmir");
    ich1_ = terminfo_string("ich1");
    ich_ = terminfo_string("ich");
    auto_margins_ = tigetflag("am") > 0;
    sgr0_ends_alternate_ = !rmacs_.empty() && sgr0_.find(rmacs_) != std::string::npos;

    // The line-drawing characters the terminal has: acsc pairs a VT100 letter with the
    // character the terminal draws it with once smacs is sent.
    std::array<char, 128> drawn_with{};
    const std::string acsc = terminfo_string("acsc");
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(acsc[i]);
        if (letter < drawn_with.size()) drawn_with[letter] = acsc[i + 1];
    }
    for (int code = 0; code < 256; ++code) {
        Glyph& g = glyphs_[code];
        const auto c = static_cast<std::uint8_t>(code);
        if (utf8_) {
            g.bytes = cp437_utf8(c);
            continue;
        }
        const AsciiGlyph a = ascii_glyph(c);
        const auto letter = static_cast<unsigned char>(a.acs);
        if (letter != 0 && letter < drawn_with.size() && drawn_with[letter] != 0 &&
            !smacs_.empty()) {
            g.bytes = std::string(1, drawn_with[letter]);
            g.alternate = true;
        } else if (const char stand_in = curses_stand_in(a.acs); stand_in != 0) {
            g.bytes = std::string(1, stand_in);
        } else {
            g.bytes = std::string(1, a.ascii);
        }
    }
}

const std::string& FrameWriter::address(int row, int col) {
    std::string& s = addresses_[index(row, col)];
    if (s.empty()) s = format(cup_, row - 1, col - 1);
    return s;
}

// The PC attribute byte on this terminal: bit 7 blinks (never a bright background), the
// colours in the terminal's order.
const std::string& FrameWriter::look(std::uint8_t attr) {
    std::string& s = looks_[attr];
    if (look_known_[attr]) return s;
    look_known_[attr] = true;
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    int colour_fg = -1;
    bool bold = false, reverse = false;
    if (colours_ == ColourMode::Sixteen) {
        colour_fg = fg;
    } else if (colours_ == ColourMode::Eight) {
        colour_fg = fg & 7;
        // Without the last pair (light grey on light grey) its text shows in black.
        if (1 + colour_fg + 8 * bg >= colour_pairs_) colour_fg = 0;
        bold = (fg & 8) != 0;
    } else {
        reverse = bg != 0;
        bold = (fg & 8) != 0;
    }
    s = sgr0_;
    if (attr & 128) s += blink_;
    if (bold) s += bold_;
    if (reverse) s += reverse_;
    if (colour_fg >= 0) {
        if (!setaf_.empty() && !setab_.empty()) {
            s += format(setaf_, ansi_colour(colour_fg)) + format(setab_, ansi_colour(bg));
        } else {
            // setf and setb count in the PC's own order.
            s += format(setf_, colour_fg) + format(setb_, bg);
        }
    }
    return s;
}

void FrameWriter::set_look(std::uint8_t attr, bool alternate) {
    if (attr_ != attr) {
        out_ += look(attr);
        attr_ = attr;
        if (!utf8_) alternate_ = sgr0_ends_alternate_ ? 0 : -1;
    }
    if (utf8_) return;  // Unicode glyphs never use the line-drawing set
    if (alternate_ != static_cast<int>(alternate)) {
        out_ += alternate ? smacs_ : rmacs_;
        alternate_ = alternate;
    }
}

// To (row, col): nothing when the cursor is there, the skipped cells again when they are
// few, share the look in use and cost fewer bytes than a jump, else the shortest jump.
void FrameWriter::move_to(int row, int col, const std::array<Cell, ROWS * COLS>& now) {
    if (row_ == row && col_ == col) return;
    const std::string* jump = &address(row, col);
    if (row_ == row && !hpa_.empty()) {
        std::string& h = columns_[col - 1];
        if (h.empty()) h = format(hpa_, col - 1);
        if (h.size() < jump->size()) jump = &h;
    }
    if (row_ == row && col_ > 0 && col > col_ && col - col_ <= LONGEST_FILL) {
        std::size_t bytes = 0;
        bool fits = true;
        for (int c = col_; c < col && fits; ++c) {
            const Cell& cell = now[index(row, c)];
            const Glyph& g = glyphs_[cell.ch];
            fits = cell.attr == attr_ && (utf8_ || static_cast<int>(g.alternate) == alternate_);
            bytes += g.bytes.size();
        }
        if (fits && bytes <= jump->size()) {
            for (int c = col_; c < col; ++c) out_ += glyphs_[now[index(row, c)].ch].bytes;
            col_ = col;
            return;
        }
    }
    out_ += *jump;
    row_ = row;
    col_ = col;
}

void FrameWriter::put(int col, const Cell& cell) {
    const Glyph& g = glyphs_[cell.ch];
    set_look(cell.attr, g.alternate);
    out_ += g.bytes;
    col_ = col + 1;
    // Past the last column the terminal's cursor waits to wrap, or has wrapped: either
    // way the next cell needs a full address.
    if (col == COLS) row_ = col_ = 0;
}

// Row 25 column 80 on a terminal with automatic margins would scroll the screen once
// written. Without them it is an ordinary cell; with a switch for them they are off for
// the one glyph; else the glyph goes into column 79 and is pushed to 80 by inserting
// column 79's own glyph before it, which is what curses does. A terminal with none of
// these never shows that cell.
void FrameWriter::put_last_cell(const std::array<Cell, ROWS * COLS>& now) {
    const Cell& last = now[index(ROWS, COLS)];
    if (!auto_margins_) {
        move_to(ROWS, COLS, now);
        put(COLS, last);
        return;
    }
    if (!smam_.empty() && !rmam_.empty()) {
        move_to(ROWS, COLS, now);
        set_look(last.attr, glyphs_[last.ch].alternate);
        out_ += rmam_ + glyphs_[last.ch].bytes + smam_;
        row_ = col_ = 0;
        return;
    }
    if (ich_.empty() && ich1_.empty() && (smir_.empty() || rmir_.empty())) return;
    move_to(ROWS, COLS - 1, now);
    put(COLS - 1, last);
    out_ += address(ROWS, COLS - 1);
    const Cell& before = now[index(ROWS, COLS - 1)];
    const Glyph& g = glyphs_[before.ch];
    set_look(before.attr, g.alternate);
    if (!ich_.empty()) {
        out_ += format(ich_, 1) + g.bytes;
    } else if (!smir_.empty() && !rmir_.empty()) {
        out_ += smir_ + g.bytes + rmir_;
    } else {
        out_ += ich1_ + g.bytes;
    }
    row_ = col_ = 0;
}

void FrameWriter::place_cursor(const Cursor& k, const std::array<Cell, ROWS * COLS>& now) {
    if (!(k.visible && Cells::on_screen(k.row, k.col))) return;
    move_to(k.row, k.col, now);
    if (cursor_visible_ != 1) out_ += cnorm_;
    cursor_visible_ = 1;
    // The insert shape (3-6) is the taller one; the normal (6-7) and overwrite (5-7)
    // shapes are underlines.
    const int style = (k.end - k.start >= 3) ? 1 : 3;
    if (style != cursor_style_) {
        out_ += tty::cursor_shape(style);
        cursor_style_ = style;
    }
}

std::string FrameWriter::frame(const std::array<Cell, ROWS * COLS>& now,
                               const std::array<Cell, ROWS * COLS>& shown, bool everything,
                               const Cursor& now_cursor) {
    out_.clear();
    // A cursor that goes away goes before the drawing, so it is not seen crossing it.
    const bool visible = now_cursor.visible && Cells::on_screen(now_cursor.row, now_cursor.col);
    if (!visible && cursor_visible_ != 0) {
        out_ += civis_;
        cursor_visible_ = 0;
    }
    for (int row = 1; row <= ROWS; ++row) {
        const int first = index(row, 1);
        if (!everything && std::memcmp(&now[first], &shown[first], COLS * sizeof(Cell)) == 0) {
            continue;
        }
        for (int col = 1; col <= COLS; ++col) {
            const int i = index(row, col);
            // Four cells at a time past an unchanged stretch (a row is 80 cells).
            if (!everything && (col - 1) % CHUNK == 0 &&
                std::memcmp(&now[i], &shown[i], CHUNK * sizeof(Cell)) == 0) {
                col += CHUNK - 1;
                continue;
            }
            if (!everything && now[i] == shown[i]) continue;
            if (row == ROWS && col == COLS) {
                put_last_cell(now);
                continue;
            }
            move_to(row, col, now);
            put(col, now[i]);
        }
    }
    place_cursor(now_cursor, now);
    return out_;
}

std::string FrameWriter::hand_back() {
    std::string s = look(NORMAL_ATTR);
    if (!utf8_ && !sgr0_ends_alternate_) s += rmacs_;
    s += address(1, 1);
    attr_ = -1;
    alternate_ = -1;
    row_ = col_ = 0;
    return s;
}

void FrameWriter::forget_cursor() {
    cursor_visible_ = -1;
    cursor_style_ = -1;
    row_ = col_ = 0;
}

}  // namespace memora::platform::term
