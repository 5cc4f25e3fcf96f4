/*
 * Turns screen cells into strings and attribute bytes that tests can compare, with columns counted
 * from 1.
 */
#include "tests/support/screen_text.h"

#include "platform/cp437.h"

namespace memora::testing {

std::string row_text(const platform::Cells& cells, int row, int col, int len) {
    std::string s;
    // A run past the right edge is cut, not wrapped: starting at COLS - 2 with len 10 gives three
    // bytes.
    for (int i = 0; i < len && col + i <= platform::COLS; ++i)
        s += static_cast<char>(cells.at(row, col + i).ch);
    return s;
}

std::uint8_t attr_at(const platform::Cells& cells, int row, int col) {
    return cells.at(row, col).attr;
}

std::string dump(const platform::Cells& cells, int top, int bottom) {
    std::string out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = 1; c <= platform::COLS; ++c) out += platform::cp437_utf8(cells.at(r, c).ch);
        out += '\n';
    }
    return out;
}

}  // namespace memora::testing
