// The test backend: keys, clicks and waits come from a script; the clock is virtual (a
// pause advances it, so a three-second box costs no time); files live in a temporary
// directory; bells and print jobs are recorded. When the script has run out and the
// program asks for input, ScriptExhausted ends the run and the test inspects what is left.
#pragma once
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace memora::platform::script {

struct ScriptExhausted {};

// The day the clock of every ScriptPlatform starts on, at 9:00: Thursday 7 March 1996.
inline constexpr SystemDate DEFAULT_DAY{3, 7, 1996};

// A local civil clock: days and seconds, no time zones, running only when told.
class VirtualClock {
  public:
    void set(int year, int month, int day, double seconds_since_midnight);
    void set(SystemDate day, double seconds_since_midnight) {
        set(day.year, day.month, day.day, seconds_since_midnight);
    }
    void advance(double seconds) { now_ += seconds; }
    SystemDate date() const;
    double seconds_since_midnight() const;
    double now() const { return now_; }  // seconds since the clock's epoch, for intervals

  private:
    double now_ = 0;  // seconds since 1 Jan 1970, 00:00 local
};

// One item of the script.
struct ScriptItem {
    enum class Kind { Key, Click, Idle, Snapshot } kind = Kind::Key;
    Key key{};
    int row = 0, col = 0;  // click cell
    double seconds = 0;    // idle time left
    std::string label;     // snapshot label
};

class KeyScript {
  public:
    // Named keys separated by blanks: "Alt-M Down Enter". Names: Enter, Esc, Backspace,
    // Tab, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1..F10,
    // Ctrl-Left, Ctrl-Right, Alt-A..Alt-Z, and any single character.
    KeyScript& press(std::string_view names);
    // Every character of text as an ordinary key.
    KeyScript& type(std::string_view text);
    KeyScript& key(Key k);
    // A left-button press at a cell.
    KeyScript& click(int row, int col);
    // The user does nothing for this long.
    KeyScript& idle(double seconds);
    // Records the cells when the program next asks for input.
    KeyScript& snap(std::string label);

    bool empty() const { return items_.empty(); }
    std::deque<ScriptItem>& items() { return items_; }

    static Key named(std::string_view name);  // throws std::invalid_argument

  private:
    std::deque<ScriptItem> items_;
};

// Files in a temporary directory that is removed with it, with helpers for fixtures.
class ScriptFiles : public Files {
  public:
    ScriptFiles();
    ~ScriptFiles() override;
    void put(const std::string& name, const std::string& bytes);
    std::string get(const std::string& name);  // exact bytes; throws RuntimeError 53
    bool has(const std::string& name) { return exists(name); }
};

struct Snapshot {
    std::string label;
    Cells cells;
    double at = 0;  // virtual time
};

class ScriptPlatform : public Platform {
  public:
    ScriptPlatform();

    KeyScript keys;
    VirtualClock clock;
    ScriptFiles& disk;  // the same object as files()

    int bells = 0;
    std::vector<double> bell_times;  // virtual time of every bell
    std::vector<std::string> print_jobs;
    std::optional<int> printer_error;  // when set, a print job fails with this number
    std::vector<Snapshot> snapshots;
    double paused = 0;    // total seconds spent in pause()
    int input_waits = 0;  // how often the program waited for input

    // Platform
    std::optional<Key> poll_key() override;
    void wait_input(double seconds) override;
    SystemDate date() override { return clock.date(); }
    double seconds_since_midnight() override { return clock.seconds_since_midnight(); }
    void pause(double seconds) override;
    double monotonic() override { return clock.now(); }
    void bell() override;
    void print_job(const std::string& bytes) override;

    const Snapshot* snapshot(const std::string& label) const;

  protected:
    MousePress raw_presses() override;

  private:
    explicit ScriptPlatform(ScriptFiles* files);
    void take_snapshots();
    void pass_time(double seconds);
    int unread_click_polls_ = 0;
};

}  // namespace memora::platform::script
