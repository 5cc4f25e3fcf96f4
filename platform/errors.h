// The ways out of a command. Every one of them re-enters the main cycle (or ends the run)
// at a known catch; none derives from std::exception, so a stray catch of those types
// cannot swallow them.
#pragma once

namespace memora {

// A numbered run-time failure: 53 file not found, 61 disk full, 75 path/file access, ...
struct RuntimeError {
    int number;
};

// A command has ended, or Esc was pressed: back to a freshly drawn main screen.
struct RedrawMain {};

// The end of the program: quit (error 0), or a failure that no trap may handle.
struct EndProgram {
    int error = 0;
};

[[noreturn]] inline void redraw_main() { throw RedrawMain{}; }
[[noreturn]] inline void runtime_error(int number) { throw RuntimeError{number}; }

namespace platform {
// Maps an operating-system errno to the run-time error number users see.
int error_number_for_errno(int err);
}  // namespace platform

}  // namespace memora
