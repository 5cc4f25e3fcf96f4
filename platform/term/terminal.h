// The terminal backend on ncursesw: the only code that includes <curses.h>.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/platform.h"

namespace memora::platform::term {

// Takes over the terminal (restored on every way out: normal end, fatal error, signal)
// and gives the platform for a program whose files live in `dir`. Gives nothing when
// there is no terminal it can drive: why has been printed, and the terminal is untouched.
std::unique_ptr<Platform> open_terminal(const std::filesystem::path& dir);

// Puts the terminal back in its normal mode; safe to call more than once.
void close_terminal();

}  // namespace memora::platform::term
