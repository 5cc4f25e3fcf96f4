// The video memory: 25 x 80 cells of (code page 437 byte, attribute byte) and the text
// cursor. It is the only record of what the screen shows; the editors read their text
// back from it and the backends draw from it.
#pragma once
#include <array>
#include <cstdint>

namespace memora::platform {

inline constexpr int ROWS = 25;
inline constexpr int COLS = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

struct Cursor {
    int row = 1, col = 1;  // counted from 1
    bool visible = false;
    int start = 6, end = 7;  // scan lines of the cursor shape
};

class Cells {
  public:
    // Positions are (row, column) from 1; anything outside the screen is clipped by callers.
    Cell& at(int row, int col) { return data_[index(row, col)]; }
    const Cell& at(int row, int col) const { return data_[index(row, col)]; }
    static bool on_screen(int row, int col) {
        return row >= 1 && row <= ROWS && col >= 1 && col <= COLS;
    }
    void fill(Cell c) { data_.fill(c); }
    const std::array<Cell, ROWS * COLS>& raw() const { return data_; }

    Cursor cursor;

  private:
    static int index(int row, int col) { return (row - 1) * COLS + (col - 1); }
    std::array<Cell, ROWS * COLS> data_{};
};

}  // namespace memora::platform
