// Taking the terminal over and giving it back: curses' start and end, the modes the
// programs need (keys at once and without echo, mouse reporting), and the signal handlers
// that put the terminal back on every way out (normal end, fatal error, SIGINT, SIGTERM,
// SIGHUP) and bring it back after a suspend. A process has one terminal and a signal
// handler must reach it, so this state is process-wide, not part of a program run.
#pragma once
#include <string>
#include <string_view>

namespace memora::platform::term::tty {

// Sets the locale, starts curses and installs the handlers. Prints why, in one line, and
// returns false when there is no usable terminal (no terminal at all, or a type curses
// cannot drive); the terminal is then untouched.
bool start();
// Gives the terminal back in its normal mode; safe to call more than once.
void stop();
bool started();

// True when the locale's characters are UTF-8; otherwise glyphs fall back to the
// terminal's line-drawing set and ASCII.
bool utf8();

int input_fd();
// Readable when a signal asked for attention (resize, suspend, continue).
int wake_fd();

// What the signals since the previous call ask of the screen. A suspend (Ctrl-Z) is
// carried out inside: the terminal is given back, the process stops, and on its return
// the whole screen must be drawn again.
struct Wakeups {
    bool resized = false;
    bool redraw = false;
    bool given_back = false;  // curses gave the terminal back and takes it again next update
};
Wakeups take_wakeups();

// The terminal's string capability NAME (terminfo), without its padding marks ("$<5>"),
// or empty when it has none.
std::string terminfo_string(const char* name);

// Bytes that put the terminal back as curses last left it (attributes, cursor place),
// written before curses gives the terminal back: the frame writer draws behind its back.
void set_hand_back(std::string bytes);

// Bytes straight to the terminal, after anything curses has sent.
void write_raw(std::string_view bytes);

// The sequence that sets the cursor's shape (DECSCUSR: 1 block, 3 underline), or empty
// when the terminal has none.
std::string_view cursor_shape(int style);

}  // namespace memora::platform::term::tty
