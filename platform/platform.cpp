/*
 * Turns positioned printing into writes to the cell grid, and filters what a backend reports about
 * the mouse and clock. The cursor and colours set by locate and color persist between calls, and
 * print and cls both draw with them, so a colour must be set before the screen is cleared in it.
 */
#include "platform/platform.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace memora::platform {

namespace scan {
// Either case gives the same code and a non-letter gives 0: 'C' becomes 'c', index 2, code 46.
std::uint8_t alt_letter(char letter) {
    // Scan codes of the letter keys, a..z, in the PC keyboard's layout.
    static constexpr std::uint8_t codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return 0;
    return codes[letter - 'a'];
}
}  // namespace scan

Platform::Platform(std::unique_ptr<Files> files) : files_(std::move(files)) {}
Platform::~Platform() = default;

void Platform::locate(int row, int col) {
    cells.cursor.row = row;
    cells.cursor.col = col;
}

void Platform::color(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
}

// Foreground 30 on background 9 gives 14 + 16 + 128 = 158.
std::uint8_t Platform::print_attr() const {
    // The run-time shows a background of 8 and up as value - 8; only foregrounds of 16
    // and up blink.
    int attr = (fg_ & 15) | ((bg_ & 7) << 4) | ((fg_ & 16) ? 128 : 0);
    return static_cast<std::uint8_t>(attr);
}

void Platform::print(const std::string& text) {
    const std::uint8_t attr = print_attr();
    Cursor& c = cells.cursor;
    for (unsigned char ch : text) {
        // locate accepts any position; from one off the screen the cursor never advances, so the
        // whole text is dropped.
        if (!Cells::on_screen(c.row, c.col)) continue;
        cells.at(c.row, c.col) = Cell{ch, attr};
        if (c.col < COLS) {
            ++c.col;
        } else if (c.row < ROWS) {
            c.col = 1;
            ++c.row;
        }  // the last cell of the screen: the cursor stays, nothing scrolls
    }
}

void Platform::cls() {
    cells.fill(Cell{' ', print_attr()});
    locate(1, 1);
}

void Platform::mouse_set_pos(int x, int y) { pointer_moved(x, y); }

void Platform::mouse_limits(int vmin, int hmin, int vmax, int hmax) {
    limits_ = PointerLimits{vmin, hmin, vmax, hmax};
}

MousePress Platform::mouse_presses() {
    MousePress p = raw_presses();
    // The limits are inclusive. Only the last press has a position, so it decides for the whole
    // count.
    if (p.count > 0 &&
        (p.y < limits_.vmin || p.y > limits_.vmax || p.x < limits_.hmin || p.x > limits_.hmax)) {
        return MousePress{};
    }
    return p;
}

std::string Platform::time_text() {
    long s = static_cast<long>(std::floor(seconds_since_midnight()));
    if (s < 0) s = 0;
    // Keeps the hour below 24: 86400 shows as 00:00:00, 3725.9 as 01:02:05.
    s %= 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

}  // namespace memora::platform
