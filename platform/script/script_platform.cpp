/*
 * Plays a queue of scripted input to the program. KeyScript appends items at the back and
 * ScriptPlatform uses them up from the front, so an item holds back everything behind it. Keys
 * leave through poll_key, clicks through raw_presses, snapshots through whichever of poll_key,
 * wait_input and raw_presses comes next, and idle time through pass_time, which also moves the
 * clock. The clock is one count of seconds, turned into dates by the two calendar functions.
 */
#include "platform/script/script_platform.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/errors.h"

namespace memora::platform::script {

namespace fs = std::filesystem;

// ---- VirtualClock ------------------------------------------------------------------------

namespace {

// Days since 1 Jan 1970 of a civil date (proleptic Gregorian).
long days_from_civil(int y, int m, int d) {
    // Years are counted from March, so a leap day is the last day of its year and month lengths
    // need no leap test.
    y -= m <= 2;
    // Division truncates towards zero; the 399 makes negative years round down instead.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 1 March of year 0 to 1 Jan 1970. 7 March 1996: era 4, yoe 396,
    // doy 6, doe 144642, result 9562.
    return era * 146097 + doe - 719468;
}

// The inverse of days_from_civil: 9562 gives era 4, doe 144642, yoe 396, doy 6, and so 7 March
// 1996.
SystemDate civil_from_days(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year stays in its
    // year.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return SystemDate{m, d, static_cast<int>(y + (m <= 2))};
}

}  // namespace

void VirtualClock::set(int year, int month, int day, double seconds) {
    now_ = static_cast<double>(days_from_civil(year, month, day)) * 86400.0 + seconds;
}

SystemDate VirtualClock::date() const {
    // Floor, not truncation, keeps times before 1970 on the right day: -1 second is day -1, 31 Dec
    // 1969, at 86399 seconds.
    return civil_from_days(static_cast<long>(std::floor(now_ / 86400.0)));
}

double VirtualClock::seconds_since_midnight() const {
    return now_ - std::floor(now_ / 86400.0) * 86400.0;
}

// ---- KeyScript ---------------------------------------------------------------------------

Key KeyScript::named(std::string_view n) {
    struct Name {
        std::string_view name;
        Key key;
    };
    static const Name names[] = {
        {"Enter", Key::chr(13)},
        {"Esc", Key::chr(27)},
        {"Backspace", Key::chr(8)},
        {"Tab", Key::chr(9)},
        {"Space", Key::chr(' ')},
        {"Up", Key::ext(scan::UP)},
        {"Down", Key::ext(scan::DOWN)},
        {"Left", Key::ext(scan::LEFT)},
        {"Right", Key::ext(scan::RIGHT)},
        {"Home", Key::ext(scan::HOME)},
        {"End", Key::ext(scan::END)},
        {"PgUp", Key::ext(scan::PGUP)},
        {"PgDn", Key::ext(scan::PGDN)},
        {"Ins", Key::ext(scan::INS)},
        {"Del", Key::ext(scan::DEL)},
        {"Ctrl-Left", Key::ext(scan::CTRL_LEFT)},
        {"Ctrl-Right", Key::ext(scan::CTRL_RIGHT)},
    };
    for (const auto& e : names)
        if (e.name == n) return e.key;
    // A lone "F" is left for the single-character rule below. F10 becomes code 68; F11 matches
    // nothing further down and throws.
    if (n.size() >= 2 && n[0] == 'F' && n.find_first_not_of("0123456789", 1) == n.npos) {
        int f = std::atoi(std::string(n.substr(1)).c_str());
        if (f >= 1 && f <= 10) return Key::ext(static_cast<std::uint8_t>(58 + f));
    }
    if (n.size() == 5 && n.substr(0, 4) == "Alt-") {
        if (std::uint8_t code = scan::alt_letter(n[4])) return Key::ext(code);
    }
    if (n.size() == 1) return Key::chr(static_cast<std::uint8_t>(n[0]));
    throw std::invalid_argument("unknown key name: " + std::string(n));
}

// Extra blanks are skipped, so a blank itself must be written "Space". When a name is unknown, the
// keys before it are already queued.
KeyScript& KeyScript::press(std::string_view names) {
    std::size_t i = 0;
    while (i < names.size()) {
        while (i < names.size() && names[i] == ' ') ++i;
        std::size_t j = names.find(' ', i);
        if (j == names.npos) j = names.size();
        if (j > i) key(named(names.substr(i, j - i)));
        i = j;
    }
    return *this;
}

KeyScript& KeyScript::type(std::string_view text) {
    // Unsigned, so bytes from 128 up keep their value. A line feed is sent as 10, which is not
    // Enter (13).
    for (unsigned char c : text) key(Key::chr(c));
    return *this;
}

KeyScript& KeyScript::key(Key k) {
    ScriptItem it;
    it.kind = ScriptItem::Kind::Key;
    it.key = k;
    items_.push_back(it);
    return *this;
}

KeyScript& KeyScript::click(int row, int col) {
    ScriptItem it;
    it.kind = ScriptItem::Kind::Click;
    it.row = row;
    it.col = col;
    items_.push_back(it);
    return *this;
}

KeyScript& KeyScript::idle(double seconds) {
    ScriptItem it;
    it.kind = ScriptItem::Kind::Idle;
    it.seconds = seconds;
    items_.push_back(it);
    return *this;
}

KeyScript& KeyScript::snap(std::string label) {
    ScriptItem it;
    it.kind = ScriptItem::Kind::Snapshot;
    it.label = std::move(label);
    items_.push_back(it);
    return *this;
}

// ---- ScriptFiles -------------------------------------------------------------------------

namespace {
fs::path make_temp_dir() {
    std::string tmpl = (fs::temp_directory_path() / "memora-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own buffer.
    if (!::mkdtemp(tmpl.data())) throw std::system_error(errno, std::generic_category());
    return tmpl;
}
}  // namespace

ScriptFiles::ScriptFiles() : Files(make_temp_dir()) {}

ScriptFiles::~ScriptFiles() {
    std::error_code ec;
    // The error_code form reports failure without throwing, as a destructor must not throw.
    fs::remove_all(dir(), ec);
}

void ScriptFiles::put(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir() / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ScriptFiles::get(const std::string& name) { return read(name); }

// ---- ScriptPlatform ----------------------------------------------------------------------

ScriptPlatform::ScriptPlatform() : ScriptPlatform(new ScriptFiles) {}

// The base class owns the files through its unique_ptr; disk only refers to the same object and
// must not be deleted.
ScriptPlatform::ScriptPlatform(ScriptFiles* files)
    : Platform(std::unique_ptr<Files>(files)), disk(*files) {
    clock.set(DEFAULT_DAY, 9 * 3600);
}

void ScriptPlatform::take_snapshots() {
    auto& q = keys.items();
    // Runs before the callers test for an empty queue, so a snapshot at the very end of a script
    // is still recorded.
    while (!q.empty() && q.front().kind == ScriptItem::Kind::Snapshot) {
        snapshots.push_back(Snapshot{q.front().label, cells, clock.now()});
        q.pop_front();
    }
}

void ScriptPlatform::pass_time(double seconds) {
    // Time passing uses up the user's idle time at the front of the script.
    auto& q = keys.items();
    clock.advance(seconds);
    // Idle items in a row are used up together: 3 seconds against idles of 2 and 5 remove the
    // first and leave 4 of the second. Any other item stops this, though the clock has moved the
    // full time.
    while (seconds > 0 && !q.empty() && q.front().kind == ScriptItem::Kind::Idle) {
        double used = std::min(seconds, q.front().seconds);
        q.front().seconds -= used;
        seconds -= used;
        // Many small subtractions leave rounding residue, which counts as used up.
        if (q.front().seconds <= 1e-9) q.pop_front();
    }
}

std::optional<Key> ScriptPlatform::poll_key() {
    take_snapshots();
    auto& q = keys.items();
    if (q.empty()) throw ScriptExhausted{};
    switch (q.front().kind) {
        case ScriptItem::Kind::Key: {
            Key k = q.front().key;
            q.pop_front();
            return k;
        }
        case ScriptItem::Kind::Idle:
            pass_time(0.01);  // a poll takes a moment, so no loop waits for ever
            return std::nullopt;
        case ScriptItem::Kind::Click:
            // A click on a screen that never asks the mouse does nothing: after enough
            // polls that leave it in place it is dropped, so no key wait loops for ever.
            if (++unread_click_polls_ > 1000) {
                q.pop_front();
                unread_click_polls_ = 0;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void ScriptPlatform::wait_input(double seconds) {
    ++input_waits;
    take_snapshots();
    auto& q = keys.items();
    if (q.empty()) throw ScriptExhausted{};
    if (q.front().kind == ScriptItem::Kind::Idle) {
        // Waits no longer than the idle time left, so a 60-second wait before a key due in 2
        // seconds moves the clock by 2. With a key or click in front it returns at once and leaves
        // the item queued.
        pass_time(std::min(seconds, q.front().seconds));
    }
}

void ScriptPlatform::pause(double seconds) {
    paused += seconds;
    pass_time(seconds);
}

void ScriptPlatform::bell() {
    ++bells;
    bell_times.push_back(clock.now());
}

void ScriptPlatform::print_job(const std::string& bytes) {
    // A failed job is not recorded, and the error stays set for later jobs.
    if (printer_error) throw RuntimeError{*printer_error};
    print_jobs.push_back(bytes);
}

MousePress ScriptPlatform::raw_presses() {
    take_snapshots();
    auto& q = keys.items();
    if (q.empty()) throw ScriptExhausted{};
    if (q.front().kind != ScriptItem::Kind::Click) return MousePress{};
    // Cells count from 1 and are 8 units wide and high, column first: click(5, 10) gives 72 and
    // 32.
    MousePress p{1, 8 * (q.front().col - 1), 8 * (q.front().row - 1)};
    q.pop_front();
    unread_click_polls_ = 0;
    return p;
}

// The first snapshot wins when labels repeat; null means none. The pointer is into the vector, so
// recording another snapshot can invalidate it.
const Snapshot* ScriptPlatform::snapshot(const std::string& label) const {
    for (const auto& s : snapshots)
        if (s.label == label) return &s;
    return nullptr;
}

}  // namespace memora::platform::script
