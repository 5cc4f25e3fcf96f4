#include "platform/term/tty.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/term/curses_inc.h"
#include "platform/term/term_type.h"

namespace memora::platform::term::tty {

namespace {

// Mouse reporting: presses and releases (1000) in the SGR form (1006), which has no
// limit on the column and is easy to tell from keys.
constexpr std::string_view MOUSE_ON = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view MOUSE_OFF = "\x1b[?1006l\x1b[?1000l";

// Signals that end the process: the terminal is put back first, then the signal is
// raised again with its default action, so the parent sees the usual cause of death.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGBUS, SIGFPE,  SIGILL, SIGABRT};
// Signals that need the screen: handled in the program's next wait, not in the handler.
constexpr int WAKE_SIGNALS[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int HANDLED = std::size(ENDING_SIGNALS) + std::size(WAKE_SIGNALS);

struct State {
    bool open = false;
    bool exit_hook = false;
    bool utf8 = false;
    SCREEN* screen = nullptr;
    int wake[2] = {-1, -1};
    termios saved{};
    bool saved_ok = false;
    // What a handler writes: plain bytes, since a handler may not call curses. The
    // cursor's shape is reset only once the program has set it, so a user's own cursor
    // style survives a program that never changed it.
    char restore[512] = {};
    std::size_t restore_len = 0;
    char restore_shape[512] = {};
    std::size_t restore_shape_len = 0;
    std::string shape_block, shape_underline, shape_reset;
    // The frame writer hides the cursor behind curses' back, so curses would not show it
    // again on its way out.
    std::string cursor_normal;
    // The terminal as curses believes it left it (attributes, cursor), before endwin().
    std::string hand_back;
    int signals[HANDLED] = {};
    struct sigaction old[HANDLED] = {};
};

State g;
// Set while the terminal is ours; the handlers restore it only then.
volatile std::sig_atomic_t g_live = 0;
volatile std::sig_atomic_t g_resized = 0, g_suspend = 0, g_continued = 0;
volatile std::sig_atomic_t g_shape_set = 0;

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone; nothing more to do
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void on_ending_signal(int sig) {
    if (g_live) {
        g_live = 0;
        if (g_shape_set) {
            write_all(STDOUT_FILENO, g.restore_shape, g.restore_shape_len);
        } else {
            write_all(STDOUT_FILENO, g.restore, g.restore_len);
        }
        if (g.saved_ok) tcsetattr(STDOUT_FILENO, TCSANOW, &g.saved);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_wake_signal(int sig) {
    const int saved_errno = errno;
    if (sig == SIGWINCH) g_resized = 1;
    if (sig == SIGTSTP) g_suspend = 1;
    if (sig == SIGCONT) g_continued = 1;
    if (g.wake[1] >= 0) {
        const char c = 1;
        [[maybe_unused]] ssize_t n = ::write(g.wake[1], &c, 1);
    }
    errno = saved_errno;
}

void learn_sequences() {
    const std::string ss = terminfo_string("Ss");
    if (!ss.empty()) {
        g.shape_block = tiparm(ss.c_str(), 1);
        g.shape_underline = tiparm(ss.c_str(), 3);
        g.shape_reset = terminfo_string("Se");
        if (g.shape_reset.empty()) g.shape_reset = tiparm(ss.c_str(), 0);
    }
    g.cursor_normal = terminfo_string("cnorm");
    const std::string rest = terminfo_string("sgr0") + g.cursor_normal + terminfo_string("rmcup");
    const std::string plain = std::string(MOUSE_OFF) + rest;
    const std::string shaped = std::string(MOUSE_OFF) + g.shape_reset + rest;
    g.restore_len = std::min(plain.size(), sizeof g.restore);
    std::memcpy(g.restore, plain.data(), g.restore_len);
    g.restore_shape_len = std::min(shaped.size(), sizeof g.restore_shape);
    std::memcpy(g.restore_shape, shaped.data(), g.restore_shape_len);
}

void install_handlers() {
    int i = 0;
    auto install = [&](int sig, void (*handler)(int)) {
        struct sigaction sa {};
        sa.sa_handler = handler;
        sigemptyset(&sa.sa_mask);
        g.signals[i] = sig;
        sigaction(sig, nullptr, &g.old[i]);
        // A signal the parent told us to ignore (nohup, no job control) stays ignored.
        if (g.old[i].sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
        ++i;
    };
    for (int sig : ENDING_SIGNALS) install(sig, on_ending_signal);
    for (int sig : WAKE_SIGNALS) install(sig, on_wake_signal);
}

void restore_handlers() {
    for (int i = 0; i < HANDLED; ++i) sigaction(g.signals[i], &g.old[i], nullptr);
}

bool open_wake_pipe() { return ::pipe2(g.wake, O_CLOEXEC | O_NONBLOCK) == 0; }

void close_wake_pipe() {
    for (int& fd : g.wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// Ctrl-Z: give the terminal back, stop, and take it again when continued.
void suspend() {
    g_live = 0;
    write_raw(MOUSE_OFF);
    if (g_shape_set) write_raw(g.shape_reset);
    write_raw(g.hand_back);
    write_raw(g.cursor_normal);
    endwin();
    struct sigaction dfl {
    }, mine{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(SIGTSTP);  // stops here until continued
    sigaction(SIGTSTP, &mine, nullptr);
    reset_prog_mode();  // curses sends the rest with the next update
    write_raw(MOUSE_ON);
    g_live = 1;
}

}  // namespace

bool start() {
    if (g.open) return true;
    std::setlocale(LC_ALL, "");
    // Only the characters follow the user's locale: numbers are written to the files with
    // a decimal point whatever the locale says.
    std::setlocale(LC_NUMERIC, "C");
    g.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: needs a terminal\n", program_invocation_short_name);
        return false;
    }
    // A type curses cannot drive is refused before anything is sent or any mode changes:
    // one line, and the terminal as it was.
    const std::string refusal = terminal_type_refusal(std::getenv("TERM"));
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, refusal.c_str());
        return false;
    }
    g.saved_ok = tcgetattr(STDOUT_FILENO, &g.saved) == 0;
    if (!open_wake_pipe()) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, std::strerror(errno));
        return false;
    }
    g.screen = newterm(nullptr, stdout, stdin);
    if (g.screen == nullptr) {
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "%s: cannot use the terminal type \"%s\"\n",
                     program_invocation_short_name, type ? type : "");
        close_wake_pipe();
        return false;
    }
    set_term(g.screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // the key decoder reads the terminal's own sequences
    meta(stdscr, TRUE);     // eight-bit input: meta keys and UTF-8
    typeahead(-1);          // draw the screen even while keys are waiting
    scrollok(stdscr, FALSE);
    learn_sequences();
    install_handlers();  // after curses, which installs handlers of its own
    write_raw(MOUSE_ON);
    g.open = true;
    g_live = 1;
    if (!g.exit_hook) {
        g.exit_hook = true;
        std::atexit([] { stop(); });
    }
    return true;
}

void stop() {
    if (!g.open) return;
    g_live = 0;
    g.open = false;
    write_raw(MOUSE_OFF);
    if (g_shape_set) write_raw(g.shape_reset);
    g_shape_set = 0;
    write_raw(g.hand_back);
    write_raw(g.cursor_normal);
    endwin();
    delscreen(g.screen);
    g.screen = nullptr;
    if (g.saved_ok) tcsetattr(STDOUT_FILENO, TCSADRAIN, &g.saved);
    restore_handlers();
    close_wake_pipe();
}

bool started() { return g.open; }
bool utf8() { return g.utf8; }
int input_fd() { return STDIN_FILENO; }
int wake_fd() { return g.wake[0]; }

Wakeups take_wakeups() {
    char buf[64];
    while (g.wake[0] >= 0 && ::read(g.wake[0], buf, sizeof buf) > 0) {
    }
    Wakeups w;
    if (g_resized) {
        g_resized = 0;
        w.resized = true;
    }
    if (g_continued) {
        g_continued = 0;
        w.redraw = true;
    }
    if (g_suspend) {
        g_suspend = 0;
        suspend();
        g_continued = 0;
        w.given_back = true;
        w.redraw = true;
        w.resized = true;  // the size may have changed while we were stopped
    }
    return w;
}

// A terminfo string without its padding marks ("$<5>"), or empty.
std::string terminfo_string(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

void set_hand_back(std::string bytes) { g.hand_back = std::move(bytes); }

void write_raw(std::string_view bytes) { write_all(STDOUT_FILENO, bytes.data(), bytes.size()); }

std::string_view cursor_shape(int style) {
    if (g.shape_block.empty()) return {};
    g_shape_set = 1;
    return style == 1 ? g.shape_block : g.shape_underline;
}

}  // namespace memora::platform::term::tty
