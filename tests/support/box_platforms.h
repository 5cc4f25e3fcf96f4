// Script platforms that see a message box (information and error boxes) at the moment it
// pauses, which is when the user reads it: the box is gone afterwards.
#pragma once
#include <string>
#include <vector>

#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

namespace memora::testing {

// Keeps the middle line of every box, trimmed.
class BoxRecorder : public platform::script::ScriptPlatform {
  public:
    std::vector<std::string> boxes;
    void pause(double seconds) override {
        std::string line = row_text(cells, 15, 14, 53);
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        boxes.push_back(line);
        ScriptPlatform::pause(seconds);
    }
};

// Keeps the whole screen and the bell count of the last pause.
class PeekingPlatform : public platform::script::ScriptPlatform {
  public:
    void pause(double seconds) override {
        during = cells;
        bells_at_pause = bells;
        ScriptPlatform::pause(seconds);
    }
    platform::Cells during;
    int bells_at_pause = -1;
};

// Fills the screen with a pattern of characters and colours, so that a box that puts back
// less (or more) than it covered is seen.
inline void fill_with_pattern(platform::Cells& cells) {
    for (int row = 1; row <= platform::ROWS; ++row)
        for (int col = 1; col <= platform::COLS; ++col)
            cells.at(row, col) = platform::Cell{static_cast<std::uint8_t>('A' + (row + col) % 26),
                                                static_cast<std::uint8_t>((row * 3 + col) % 256)};
}

}  // namespace memora::testing
