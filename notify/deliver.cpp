// The ways an alarm reaches the user.
#include "notify/deliver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "notify/desktop.h"

extern char** environ;

namespace memora::ical {

namespace {

bool executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool set(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

}  // namespace

std::optional<std::string> find_program(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos)
        return executable_file(name) ? std::optional<std::string>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t at = 0;;) {
        const std::size_t colon = dirs.find(':', at);
        std::string dir =
            dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        if (executable_file(candidate)) return candidate;
        if (colon == std::string::npos) return std::nullopt;
        at = colon + 1;
    }
}

void ring_line(const std::string& text) {
    // The line goes to standard output wherever that leads (a terminal, the journal, a
    // log); the bell only to a terminal, so no log fills with BEL bytes.
    const bool tty = ::isatty(STDOUT_FILENO);
    std::fprintf(stdout, "%s%s\n", tty ? "\a" : "", text.c_str());
    std::fflush(stdout);
    if (tty) return;
    // Output redirected, but started from a terminal: ring that one.
    const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, "\a", 1);
    ::close(fd);
}

bool DesktopNotifier::deliver(const std::string& text) {
    const DesktopResult r = show_desktop_notification("Memora", text);
    if (r.kind == DesktopResult::shown) {
        last_reason_.clear();
        return true;
    }
    ring_line(text);
    // No server and no desktop (a text console, ssh, cron): the line is the way, not a
    // fault. A desktop without a working server is one, said in the log.
    const bool desktop = set("DISPLAY") || set("WAYLAND_DISPLAY");
    const bool fault = r.kind == DesktopResult::failed || desktop;
    if (!fault) return true;
    if (r.reason != last_reason_)
        std::fprintf(stderr, "memora-ical: no desktop notification (%s): the alarm as a line\n",
                     r.reason.c_str());
    last_reason_ = r.reason;
    return false;
}

bool CommandNotifier::deliver(const std::string& text) {
    std::vector<std::string> argv = command_;
    argv.push_back(text);
    return spawn(argv);
}

std::unique_ptr<Notifier> make_notifier(std::vector<std::string> command) {
    if (command.empty()) return std::make_unique<DesktopNotifier>();
    return std::make_unique<CommandNotifier>(std::move(command));
}

bool CommandNotifier::spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The watcher blocks its signals for signalfd and ignores SIGPIPE; the program gets
    // the ordinary ones back, and no terminal input.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGTTOU}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        std::fprintf(stderr, "memora-ical: cannot run %s: %s\n", argv[0].c_str(),
                     std::strerror(err));
        return false;
    }
    children_[pid] = argv[0];
    return true;
}

void CommandNotifier::reap() {
    for (;;) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid <= 0) return;
        const auto it = children_.find(pid);
        if (it == children_.end()) continue;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "memora-ical: %s ended with status %d\n", it->second.c_str(),
                         WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            std::fprintf(stderr, "memora-ical: %s ended by signal %d\n", it->second.c_str(),
                         WTERMSIG(status));
        children_.erase(it);
    }
}

void CommandNotifier::wait_children(double seconds) {
    reap();
    if (children_.empty()) return;
    // Blocked, SIGCHLD stays pending until it is waited for, so a child that ends between
    // the reap and the wait still wakes it; the wait sleeps until then or the time is up.
    sigset_t chld, before;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &chld, &before);
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const double deadline = now.tv_sec + now.tv_nsec / 1e9 + seconds;
    for (reap(); !children_.empty(); reap()) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const double left = deadline - (now.tv_sec + now.tv_nsec / 1e9);
        if (left <= 0) break;
        const timespec wait{static_cast<time_t>(left),
                            static_cast<long>((left - static_cast<time_t>(left)) * 1e9)};
        ::sigtimedwait(&chld, nullptr, &wait);  // a SIGCHLD, the time up, or EINTR: look again
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace memora::ical
