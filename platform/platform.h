// The machine both programs run on: video memory and the run-time's positioned printing,
// keys, mouse, clock, bell, files and printer. Two backends implement the virtual part:
// the terminal (platform/term/) and the test script (platform/script/).
// Knows nothing of either program.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/cells.h"
#include "platform/files.h"

namespace memora::platform {

// One key as the keyboard delivers it: an ordinary character, or an extended key
// (a zero followed by its PC scan code).
struct Key {
    bool extended = false;
    std::uint8_t code = 0;  // the character, or the scan code of an extended key
    static Key chr(std::uint8_t c) { return {false, c}; }
    static Key ext(std::uint8_t scan) { return {true, scan}; }
    bool operator==(const Key&) const = default;
};

// PC scan codes of the extended keys the programs use.
namespace scan {
inline constexpr std::uint8_t F1 = 59, HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77,
                              END = 79, DOWN = 80, PGDN = 81, INS = 82, DEL = 83, CTRL_LEFT = 115,
                              CTRL_RIGHT = 116;
inline constexpr std::uint8_t ALT_X = 45, ALT_M = 50, ALT_H = 35, ALT_C = 46;
// Alt + letter for every letter a..z (the PC's scan code of that letter's key).
std::uint8_t alt_letter(char letter);
}  // namespace scan

// Left-button presses since the previous question, and where the last one was, in pointer
// units of 8 per cell with (0, 0) at row 1, column 1.
struct MousePress {
    int count = 0;
    int x = 0, y = 0;
};

struct SystemDate {
    int month = 1, day = 1, year = 1980;
};

// The pointer's confinement, in pointer units. A terminal cannot hold the pointer, so a
// press reported outside it is dropped: the pointer could not have been there.
struct PointerLimits {
    int vmin = 0, hmin = 0, vmax = 8 * (ROWS - 1), hmax = 8 * (COLS - 1);
};

class Platform {
  public:
    explicit Platform(std::unique_ptr<Files> files);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- video memory -------------------------------------------------------------------
    Cells cells;

    // --- the run-time's positioned printing ----------------------------------------------
    // Colours as the run-time takes them: foreground 0-31 (16 and up blink), background
    // 0-15 (8 and up shows as value - 8).
    void locate(int row, int col);
    void color(int fg, int bg);
    int fg() const { return fg_; }
    int bg() const { return bg_; }
    std::uint8_t print_attr() const;
    // Prints at the cursor in the current colour and moves the cursor on. It wraps at
    // column 80 and never scrolls. Every byte goes into a cell of its own as its glyph,
    // the control codes too (7 shows as a bullet, 12 as the female sign): a text from a
    // file is shown, never acted on. The bell is bell().
    void print(const std::string& text);
    // Clears the screen in the current colour and puts the cursor home.
    void cls();
    void show_cursor(bool visible) { cells.cursor.visible = visible; }
    void cursor_shape(int start, int end) {
        cells.cursor.start = start;
        cells.cursor.end = end;
    }

    // --- keys ------------------------------------------------------------------------------
    // One key without waiting, or nothing.
    virtual std::optional<Key> poll_key() = 0;
    // Sends the screen, then blocks until a key or a mouse press is waiting, or the time
    // has passed. Every wait of the programs goes through here, so nothing spins.
    virtual void wait_input(double seconds) = 0;

    // --- mouse -------------------------------------------------------------------------------
    void mouse_show() { pointer_shown_ = true; }
    void mouse_hide() { pointer_shown_ = false; }
    bool mouse_shown() const { return pointer_shown_; }
    void mouse_set_pos(int x, int y);
    void mouse_limits(int vmin, int hmin, int vmax, int hmax);
    const PointerLimits& mouse_limits() const { return limits_; }
    // Presses since the previous call; presses outside the limits are dropped.
    MousePress mouse_presses();

    // --- clock -------------------------------------------------------------------------------
    virtual SystemDate date() = 0;
    virtual double seconds_since_midnight() = 0;  // local time, with fractions
    std::string time_text();                      // "hh:mm:ss"
    // Sends the screen and waits; keys are not read, and type-ahead is kept.
    virtual void pause(double seconds) = 0;
    // Sends the screen and waits, ending early when input arrives.
    void idle(double seconds) { wait_input(seconds); }
    // A steady clock in seconds, for timing pauses (a time-of-day deadline at 23:59:58
    // would never come).
    virtual double monotonic() = 0;

    // --- sound, files, printer ---------------------------------------------------------------
    virtual void bell() = 0;
    Files& files() { return *files_; }
    // Sends the report's bytes (code page 437, as a PC printer takes them) as one print
    // job; failures are RuntimeError 24, 27 or 57.
    virtual void print_job(const std::string& bytes) = 0;

  protected:
    // Raw presses from the backend, before the limits are applied.
    virtual MousePress raw_presses() = 0;
    // The backend learns where the program put the pointer (a terminal cannot move it).
    virtual void pointer_moved(int /*x*/, int /*y*/) {}

  private:
    std::unique_ptr<Files> files_;
    int fg_ = 7, bg_ = 0;
    bool pointer_shown_ = false;
    PointerLimits limits_{};
};

}  // namespace memora::platform
