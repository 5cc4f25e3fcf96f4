// The ways out of a command in the two screen programs. Every one of them re-enters the main
// cycle (or ends the run) at a known catch; none derives from std::exception, so a stray catch
// of those types cannot swallow them. The numbered failures are platform/errors.h.
#pragma once

namespace memora {

// A command has ended, or Esc was pressed: back to a freshly drawn main screen.
struct RedrawMain {};

// The end of the program: quit (error 0), or a failure that no trap may handle.
struct EndProgram {
    int error = 0;
};

[[noreturn]] inline void redraw_main() { throw RedrawMain{}; }

}  // namespace memora
