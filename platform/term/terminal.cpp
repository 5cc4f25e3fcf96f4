// The terminal platform: draws the cells through curses when the program waits, reads
// the terminal's bytes itself and decodes them into PC keys and mouse presses.
#include "platform/term/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <deque>

#include "platform/cp437.h"
#include "platform/exits.h"
#include "platform/printer.h"
#include "platform/term/curses_inc.h"
#include "platform/term/frame_writer.h"
#include "platform/term/glyphs.h"
#include "platform/term/key_decode.h"
#include "platform/term/tty.h"

namespace memora::platform::term {

namespace {

std::tm local_now(long& nanoseconds) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm t{};
    localtime_r(&ts.tv_sec, &t);
    nanoseconds = ts.tv_nsec;
    return t;
}

// Milliseconds for poll() from now until a time of the steady clock, rounded up so the
// wait never ends before it.
int poll_ms(double until, double now) {
    const double ms = std::ceil((until - now) * 1000.0);
    if (ms <= 0) return 0;
    if (ms > INT_MAX) return INT_MAX;
    return static_cast<int>(ms);
}

class TerminalPlatform final : public Platform {
  public:
    explicit TerminalPlatform(std::unique_ptr<Files> files);
    ~TerminalPlatform() override { close_terminal(); }

    std::optional<Key> poll_key() override;
    void wait_input(double seconds) override;
    SystemDate date() override;
    double seconds_since_midnight() override;
    void pause(double seconds) override;
    double monotonic() override;
    void bell() override { tty::write_raw("\a"); }
    void print_job(const std::string& bytes) override { spool_print_job(bytes); }

  protected:
    MousePress raw_presses() override;

  private:
    void pump_input();
    void take_events();
    void answer_wakeups();
    void measure();
    void flush_screen();
    void hand_to_curses();
    void show_notice(int height, int width);

    FrameWriter writer_;
    KeyDecoder decoder_;
    std::deque<Key> keys_;
    MousePress presses_;
    // When the terminal was last found to have nothing to read (monotonic seconds).
    double input_seen_empty_ = -1.0;

    // What the terminal shows, so that only changes are sent.
    std::array<Cell, ROWS * COLS> shown_{};
    bool shown_valid_ = false;
    bool too_small_ = false;
    bool resumed_ = false;  // back from a suspend, before curses' next update
};

// The colours the terminal can show: curses counts them. The cells' own colours are
// written by the frame writer, so curses needs no colour pairs of its own.
ColourMode colour_mode() {
    if (!has_colors() || start_color() == ERR) return ColourMode::None;
    if (COLORS >= 16 && COLOR_PAIRS > 128) return ColourMode::Sixteen;
    // Eight colours: the bright foregrounds become bold ones. Such terminals often have
    // 64 pairs, pair 0 fixed, so the last one may be missing.
    if (COLORS >= 8 && COLOR_PAIRS >= 64) return ColourMode::Eight;
    return ColourMode::None;
}

FrameWriter make_writer() {
    const ColourMode mode = colour_mode();  // before COLOR_PAIRS, which start_color sets
    return FrameWriter(mode, COLOR_PAIRS, tty::utf8());
}

TerminalPlatform::TerminalPlatform(std::unique_ptr<Files> files)
    : Platform(std::move(files)), writer_(make_writer()) {
    tty::set_hand_back(writer_.hand_back());
    measure();
}

// --- keys and mouse ------------------------------------------------------------------------

// Reads whatever the terminal has sent, without waiting. A terminal that has gone away
// (hung up, closed) ends the program: nobody is left to answer it.
//
// One step of the main screen asks for keys and presses several times within a few
// microseconds of a wait that has just found the terminal quiet, and asking the kernel
// again each time is a system call each. Within a millisecond of that answer it still
// stands: anything typed since is seen by the next wait's poll before it sleeps.
void TerminalPlatform::pump_input() {
    constexpr double still_quiet = 0.001;
    if (monotonic() - input_seen_empty_ < still_quiet) {
        take_events();
        return;
    }
    const int fd = tty::input_fd();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) input_seen_empty_ = monotonic();
        if (n <= 0) break;
        if (!(p.revents & POLLIN)) {
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) throw EndProgram{};
            break;
        }
        char buf[512];
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) throw EndProgram{};
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(got)), monotonic());
        if (static_cast<std::size_t>(got) < sizeof buf) break;
    }
    take_events();
}

void TerminalPlatform::take_events() {
    for (const InputEvent& e : decoder_.take(monotonic())) {
        if (e.type == InputEvent::Type::Key) {
            keys_.push_back(e.key);
        } else {
            ++presses_.count;
            presses_.x = 8 * (e.col - 1);
            presses_.y = 8 * (e.row - 1);
        }
    }
}

std::optional<Key> TerminalPlatform::poll_key() {
    pump_input();
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
}

MousePress TerminalPlatform::raw_presses() {
    pump_input();
    MousePress p = presses_;
    presses_ = MousePress{};
    return p;
}

void TerminalPlatform::wait_input(double seconds) {
    flush_screen();
    const double end = monotonic() + std::max(0.0, seconds);
    for (;;) {
        pump_input();
        if (!keys_.empty() || presses_.count > 0) return;
        if (monotonic() >= end) return;
        double until = end;
        // A lone Esc is decided once the input has been quiet for a moment.
        if (auto d = decoder_.deadline()) until = std::min(until, *d);
        pollfd fds[2] = {{tty::input_fd(), POLLIN, 0}, {tty::wake_fd(), POLLIN, 0}};
        const int n = ::poll(fds, 2, poll_ms(until, monotonic()));
        if (n < 0 && errno != EINTR) throw EndProgram{};
        if (n >= 0 && fds[0].revents == 0) input_seen_empty_ = monotonic();
        if (n > 0 && fds[1].revents) {
            answer_wakeups();
            flush_screen();
        }
    }
}

// --- clock ---------------------------------------------------------------------------------

SystemDate TerminalPlatform::date() {
    long ns = 0;
    const std::tm t = local_now(ns);
    return SystemDate{t.tm_mon + 1, t.tm_mday, t.tm_year + 1900};
}

double TerminalPlatform::seconds_since_midnight() {
    long ns = 0;
    const std::tm t = local_now(ns);
    return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + ns / 1e9;
}

double TerminalPlatform::monotonic() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Keys typed meanwhile stay where they are (in the terminal's queue and the decoder) for
// the next read: nothing here reads or discards them.
void TerminalPlatform::pause(double seconds) {
    flush_screen();
    const double end = monotonic() + std::max(0.0, seconds);
    while (monotonic() < end) {
        pollfd p{tty::wake_fd(), POLLIN, 0};
        const int n = ::poll(&p, 1, poll_ms(end, monotonic()));
        if (n > 0) {
            answer_wakeups();
            flush_screen();
        }
    }
}

// --- the screen ----------------------------------------------------------------------------

// Resize, suspend and continue, as the signal handlers reported them.
void TerminalPlatform::answer_wakeups() {
    const tty::Wakeups w = tty::take_wakeups();
    if (w.resized) {
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
            resizeterm(ws.ws_row, ws.ws_col);
        }
    }
    // Back from a suspend the terminal shows the shell's screen until curses' next update
    // takes it again, and curses knows nothing of it yet: nothing is written before that.
    if (w.given_back) {
        writer_.hand_back();
        resumed_ = true;
    }
    if (w.resized || w.redraw) {
        measure();
        writer_.forget_cursor();
    }
}

// Starts again from a blank terminal of the size curses now knows.
void TerminalPlatform::measure() {
    int height = 0, width = 0;
    getmaxyx(stdscr, height, width);
    werase(stdscr);
    clearok(curscr, TRUE);
    shown_valid_ = false;
    too_small_ = height < ROWS || width < COLS;
    if (too_small_) show_notice(height, width);
}

// The screen cannot be shown: say so until the terminal is large enough.
void TerminalPlatform::show_notice(int height, int width) {
    char line1[64], line2[64];
    std::snprintf(line1, sizeof line1, "Terminal too small: %d x %d", width, height);
    std::snprintf(line2, sizeof line2, "Please make it %d x %d.", COLS, ROWS);
    hand_to_curses();
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, line1, width);
    if (height > 1) mvwaddnstr(stdscr, 1, 0, line2, width);
    wmove(stdscr, 0, 0);  // where the frame writer expects curses to leave the cursor
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
}

// Curses draws next (a clear, the notice) on a terminal the frame writer has drawn on behind
// its back, so the terminal is put back as curses believes it left it.
void TerminalPlatform::hand_to_curses() {
    if (resumed_) {
        resumed_ = false;
        return;
    }
    tty::write_raw(writer_.hand_back());
}

// Sends the cells that changed since the last time, and the cursor, in one write; an
// unchanged screen sends nothing. A full redraw starts from curses' clear, which also
// takes the terminal back after a suspend.
void TerminalPlatform::flush_screen() {
    if (too_small_) return;
    if (!shown_valid_) {
        hand_to_curses();
        wnoutrefresh(stdscr);
        doupdate();
    }
    const std::string bytes = writer_.frame(cells.raw(), shown_, !shown_valid_, cells.cursor);
    tty::write_raw(bytes);
    shown_ = cells.raw();
    shown_valid_ = true;
}

}  // namespace

std::unique_ptr<Platform> open_terminal(const std::filesystem::path& dir) {
    if (!tty::start()) return nullptr;
    return std::make_unique<TerminalPlatform>(std::make_unique<Files>(dir));
}

void close_terminal() { tty::stop(); }

}  // namespace memora::platform::term
