// Windows, boxes and screen save, written straight into the cells: the cursor and the
// printing colour are never touched, so a window can open over any screen and vanish again.
#include "screen/windows.h"

#include <algorithm>
#include <cstdint>

namespace memora::screen {

namespace {

using platform::Cell;
using platform::Cells;
using platform::COLS;
using platform::ROWS;

constexpr std::uint8_t SHADE = 0xB0;  // the light shade of the character shadow

struct FrameChars {
    std::uint8_t tl, top, tr, left, right, bl, bottom, br;
};

// Styles 1-5; any other style draws a box of blanks.
constexpr FrameChars FRAMES[5] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},  // single
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},  // double
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},  // double sides, single top/bottom
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},  // single sides, double top/bottom
    {0xDC, 0xDC, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDF},  // half blocks
};

std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Writes text along one row from (row, col); cells off the screen are skipped. The box
// lines use this rather than PUTTEXT so that a box reaching past an edge is clipped
// instead of wrapping onto the next row.
void titlebox_row(Tk& tk, const std::string& text, int row, int col, int attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (Cells::on_screen(row, c))
            tk.io.cells.at(row, c) = Cell{static_cast<std::uint8_t>(text[i]), byte(attribute)};
    }
}

struct BoxLines {
    std::string top, middle, bottom;
};

BoxLines titlebox_lines(int style, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    if (style < 1 || style > 5) {
        std::string blank(w + 2, ' ');
        return {blank, blank, blank};
    }
    const FrameChars& f = FRAMES[style - 1];
    auto line = [w](std::uint8_t l, std::uint8_t m, std::uint8_t r) {
        std::string s(w + 2, static_cast<char>(m));
        s.front() = static_cast<char>(l);
        s.back() = static_cast<char>(r);
        return s;
    };
    return {line(f.tl, f.top, f.tr), line(f.left, ' ', f.right), line(f.bl, f.bottom, f.br)};
}

void titlebox_shadow(Tk& tk, int r1, int c1, int r2, int c2, int shadow) {
    if (shadow == 0) return;
    if (shadow >= 1) {  // light-shade characters in the attribute the number gives
        const std::string two(2, static_cast<char>(SHADE));
        for (int r = r1; r <= r2 + 1; ++r) titlebox_row(tk, two, r, c1 - 3, shadow);
        titlebox_row(tk, std::string(std::max(c2 - c1 + 3, 0), static_cast<char>(SHADE)), r2 + 2,
                     c1 - 3, shadow);
        return;
    }
    // -1 hides what lies under the shadow; -2 and below only dim it.
    const int a = shadow == -1 ? 0 : 8;
    if (shadow >= -2) {  // left and below
        SETATTR(tk, r1, c1 - 3, r2 + 1, c1 - 2, a);
        SETATTR(tk, r2 + 2, c1 - 3, r2 + 2, c2 - 1, a);
    } else {  // right and below
        SETATTR(tk, r1, c2 + 2, r2 + 1, c2 + 3, a);
        SETATTR(tk, r2 + 2, c1 + 1, r2 + 2, c2 + 3, a);
    }
}

// One complete box (frame, title, cleared inside, shadow) for the inside r1..r2, c1..c2.
void titlebox_draw(Tk& tk, int r1, int c1, int r2, int c2, int style, int colour, int shadow,
                   int titleColour, const std::string& title) {
    const int w = c2 - c1 + 1;
    BoxLines lines = titlebox_lines(style, w);
    std::string t;
    const bool titled = !title.empty() && lines.top.size() >= 4;
    if (titled) {
        t = title.substr(0, static_cast<std::size_t>(w - 2));
        lines.top.replace(1, t.size() + 2, "[" + t + "]");
    }
    titlebox_row(tk, lines.top, r1 - 1, c1 - 1, colour);
    // Only the title text takes the title colour; the brackets stay in the frame colour.
    if (titled) titlebox_row(tk, t, r1 - 1, c1 + 1, MAKEATTR(titleColour, SPLITATTR(colour).bg));
    for (int r = r1; r <= r2; ++r) titlebox_row(tk, lines.middle, r, c1 - 1, colour);
    titlebox_row(tk, lines.bottom, r2 + 1, c1 - 1, colour);
    titlebox_shadow(tk, r1, c1, r2, c2, shadow);
}

// The growing window: boxes from the centre outwards until the final rectangle is drawn.
void titlebox_grow(Tk& tk, int top, int left, int bottom, int right, int style, int colour,
                   int growth, int shadow, int titleColour, const std::string& title) {
    const int w = right - left + 1, h = bottom - top + 1;
    if (w < 1 || h < 1) {  // nothing to grow: the steps below would divide by zero
        titlebox_draw(tk, top, left, bottom, right, style, colour, shadow, titleColour, title);
        return;
    }
    int t = top + h / 2, l = left + w / 2, b = bottom - h / 2, r = right - w / 2;
    int rowStep = 1, colStep = 1;
    if (w < h)
        rowStep = (w / 2 + h) / w;
    else
        colStep = (h / 2 + w) / h;
    rowStep = std::max(rowStep, 1);
    colStep = std::max(colStep, 1);
    for (;;) {
        t = std::max(top, t - rowStep);
        b = std::min(bottom, b + rowStep);
        l = std::max(left, l - colStep);
        r = std::min(right, r + colStep);
        titlebox_draw(tk, t, l, b, r, style, colour, shadow, titleColour, title);
        if (t == top && l == left && b == bottom && r == right) return;
        // The display's pace: (growth + 1) x 25 scan lines of about 63.5 microseconds.
        // The pause also sends the screen, so each step is seen.
        if (growth > 0) tk.io.pause((growth + 1) * 25 * 63.5e-6);
    }
}

}  // namespace

FgBg SPLITATTR(int attribute) {
    return FgBg{(attribute & 15) + 16 * ((attribute >> 7) & 1), (attribute >> 4) & 7};
}

int MAKEATTR(int fg, int bg) {
    // A background of 8 and up lands in the blink bit, as the hardware byte has it.
    return ((fg & 15) | ((bg & 15) * 16) | ((fg & 16) ? 128 : 0)) & 0xFF;
}

void PUTTEXT(Tk& tk, const std::string& text, int row, int col, int attribute) {
    // Consecutive cells of video memory: a text running past column 80 goes on at the
    // start of the next row; whatever falls outside the screen is dropped.
    int offset = (row - 1) * COLS + (col - 1);
    for (unsigned char ch : text) {
        if (offset >= 0 && offset < ROWS * COLS)
            tk.io.cells.at(offset / COLS + 1, offset % COLS + 1) = Cell{ch, byte(attribute)};
        ++offset;
    }
}

void SETATTR(Tk& tk, int top, int left, int bottom, int right, int attribute) {
    for (int r = std::max(top, 1); r <= std::min(bottom, ROWS); ++r)
        for (int c = std::max(left, 1); c <= std::min(right, COLS); ++c)
            tk.io.cells.at(r, c).attr = byte(attribute);
}

std::string SAVEBLK(Tk& tk, int top, int left, int bottom, int right) {
    const int rows = bottom - top + 1, cols = right - left + 1;
    if (rows < 1 || cols < 1 || rows > 256 || cols > 256) return {};
    std::string block;
    block.reserve(2 + 2 * static_cast<std::size_t>(rows * cols));
    block += static_cast<char>(rows - 1);
    block += static_cast<char>(cols - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            // A cell off the screen is kept as a blank; RESTBLK drops it again.
            const Cell cell = Cells::on_screen(r, c) ? tk.io.cells.at(r, c) : Cell{};
            block += static_cast<char>(cell.ch);
            block += static_cast<char>(cell.attr);
        }
    return block;
}

void RESTBLK(Tk& tk, const std::string& block, int top, int left) {
    if (block.size() < 2) return;
    const int rows = static_cast<std::uint8_t>(block[0]) + 1;
    const int cols = static_cast<std::uint8_t>(block[1]) + 1;
    std::size_t i = 2;
    for (int r = top; r < top + rows; ++r)
        for (int c = left; c < left + cols; ++c, i += 2) {
            if (i + 1 >= block.size()) return;  // a short block restores what it holds
            if (Cells::on_screen(r, c))
                tk.io.cells.at(r, c) = Cell{static_cast<std::uint8_t>(block[i]),
                                            static_cast<std::uint8_t>(block[i + 1])};
        }
}

void TITLEBOX(Tk& tk, int top, int left, int bottom, int right, int style, int colour, int growth,
              int shadow, int titleColour, const std::string& title) {
    if (growth == 0)
        titlebox_draw(tk, top, left, bottom, right, style, colour, shadow, titleColour, title);
    else
        titlebox_grow(tk, top, left, bottom, right, style, colour, growth, shadow, titleColour,
                      title);
}

}  // namespace memora::screen
