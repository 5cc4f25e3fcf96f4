// Numbered run-time failures: what a failed file, device or printer operation raises, in
// every program. The screen programs' other ways out of a command are platform/exits.h.
#pragma once

namespace memora {

// A numbered run-time failure: 53 file not found, 61 disk full, 75 path/file access, ...
// It does not derive from std::exception, so a stray catch of those types cannot swallow it.
struct RuntimeError {
    int number;
};

[[noreturn]] inline void runtime_error(int number) { throw RuntimeError{number}; }

namespace platform {
// Maps an operating-system errno to the run-time error number users see.
int error_number_for_errno(int err);
}  // namespace platform

}  // namespace memora
