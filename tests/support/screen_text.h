// Reading the screen in tests: text and attributes of cells, whole screens as text.
#pragma once
#include <cstdint>
#include <string>

#include "platform/cells.h"
#include "platform/platform.h"

namespace memora::testing {

// The raw code page 437 bytes of len cells from (row, col).
std::string row_text(const platform::Cells& cells, int row, int col, int len);
inline std::string row_text(platform::Platform& io, int row, int col, int len) {
    return row_text(io.cells, row, col, len);
}
std::uint8_t attr_at(const platform::Cells& cells, int row, int col);
inline std::uint8_t attr_at(platform::Platform& io, int row, int col) {
    return attr_at(io.cells, row, col);
}
inline std::uint8_t char_at(platform::Platform& io, int row, int col) {
    return io.cells.at(row, col).ch;
}
// Rows top..bottom as lines of text, trailing blanks kept, line and box characters shown
// as their Unicode glyphs, one line per row ending in '\n'.
std::string dump(const platform::Cells& cells, int top = 1, int bottom = platform::ROWS);
inline std::string dump(platform::Platform& io, int top = 1, int bottom = platform::ROWS) {
    return dump(io.cells, top, bottom);
}
// The attribute of (fg, bg) as the screen stores it (blink bit for fg 16-31).
constexpr std::uint8_t attr_of(int fg, int bg) {
    return static_cast<std::uint8_t>((fg & 15) | ((bg & 15) << 4) | ((fg & 16) ? 128 : 0));
}

}  // namespace memora::testing
