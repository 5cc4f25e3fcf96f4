// A script platform that keeps the middle line of every message box (information and
// error boxes), trimmed, at the moment the box pauses: the box is gone afterwards.
#pragma once
#include <string>
#include <vector>

#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

namespace memora::testing {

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

}  // namespace memora::testing
