// The printer: the report goes as one job to the system's print spooler, CUPS's `lp`,
// started with a fixed argument list (never through a shell) and fed the text on its
// standard input, for the default printer. The job says it is UTF-8 plain text: a queue
// left to guess would take the letters from 128 up for whatever its own default is. The
// numbers users see:
//   24 DEVICE TIMEOUT   no spooler command to start, or it stops answering for a minute
//   27 CHECK PRINTER    the spooler knows no default printer (also what lp says when the
//                       print service itself is not running)
//   57 DEVICE I/O ERROR the spooler refused the job, or it did not take all the bytes
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/errors.h"

extern char** environ;

namespace memora::platform {

namespace {

constexpr int TIMED_OUT = 24, CHECK_PRINTER = 27, DEVICE_IO = 57;
// A spooler that neither takes bytes nor finishes for this long is given up on.
constexpr int PATIENCE_MS = 60 * 1000;

// Closes its descriptors on every way out.
struct Fds {
    int fd[4] = {-1, -1, -1, -1};  // job in: read, write; messages: read, write
    ~Fds() {
        for (int f : fd)
            if (f >= 0) ::close(f);
    }
    void close(int i) {
        if (fd[i] >= 0) ::close(fd[i]);
        fd[i] = -1;
    }
};

// The environment for lp: ours, with its messages in the C locale so they can be told
// apart below.
std::vector<std::string> spool_environment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.emplace_back(*e);
    env.emplace_back("LC_ALL=C");
    return env;
}

// Starts lp with its input and error output on our pipes; its ordinary output (a job
// number) is dropped, so nothing reaches the screen.
pid_t spool_start(Fds& p) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p.fd[0], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, p.fd[3], 2);
    // The child starts with every signal at its default and none blocked, whatever the
    // terminal layer has set up for itself.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> env = spool_environment();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char lp[] = "lp", silent[] = "-s", title_opt[] = "-t", title[] = "Memora reminders",
         option[] = "-o", format[] = "document-format=text/plain;charset=utf-8";
    char* argv[] = {lp, silent, title_opt, title, option, format, nullptr};

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "lp", &fa, &attr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) throw RuntimeError{TIMED_OUT};  // no spooler on this system
    return pid;
}

// Feeds the bytes and collects lp's messages until it closes them (it has ended).
// Returns false when lp stopped answering; `fed` tells whether it took every byte.
bool spool_feed(Fds& p, const std::string& bytes, std::string& messages, bool& fed) {
    std::size_t sent = 0;
    fed = bytes.empty();
    if (fed) p.close(1);
    char buf[512];
    for (;;) {
        pollfd fds[2] = {{p.fd[2], POLLIN, 0}, {p.fd[1], POLLOUT, 0}};
        int n = ::poll(fds, p.fd[1] >= 0 ? 2 : 1, PATIENCE_MS);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (p.fd[1] >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t w = ::write(p.fd[1], bytes.data() + sent, bytes.size() - sent);
            if (w < 0 && errno != EINTR && errno != EAGAIN) {
                p.close(1);  // lp closed its input early: the job did not get the bytes
            } else if (w > 0 && (sent += static_cast<std::size_t>(w)) == bytes.size()) {
                fed = true;
                p.close(1);  // the end of the input is the end of the job
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t got = ::read(p.fd[2], buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return true;
            if (messages.size() < 4096) messages.append(buf, static_cast<std::size_t>(got));
        }
    }
}

// A write to a pipe whose reader is gone must fail with EPIPE, not end the program.
struct SigpipeBlocked {
    sigset_t old;
    SigpipeBlocked() {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &s, &old);
    }
    ~SigpipeBlocked() {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGPIPE);
        timespec zero{0, 0};
        while (sigtimedwait(&s, nullptr, &zero) > 0) {
        }  // drop the one we caused
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
};

}  // namespace

std::string spool_text(const std::string& cp437) {
    std::string text;
    text.reserve(cp437.size() + cp437.size() / 4);
    for (const unsigned char c : cp437) {
        if (c < 128) {
            text += static_cast<char>(c);
        } else {
            text += cp437_utf8(c);
        }
    }
    return text;
}

void spool_print_job(const std::string& report) {
    const std::string bytes = spool_text(report);
    Fds p;
    if (::pipe2(p.fd, O_CLOEXEC) != 0 || ::pipe2(p.fd + 2, O_CLOEXEC) != 0)
        throw RuntimeError{DEVICE_IO};
    ::fcntl(p.fd[1], F_SETFL, O_NONBLOCK);
    SigpipeBlocked guard;
    pid_t pid = spool_start(p);
    p.close(0);
    p.close(3);

    std::string messages;
    bool fed = false;
    bool finished = spool_feed(p, bytes, messages, fed);
    if (!finished) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished) throw RuntimeError{TIMED_OUT};

    bool accepted = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!accepted && messages.find("default destination") != std::string::npos)
        throw RuntimeError{CHECK_PRINTER};
    if (!accepted || !fed) throw RuntimeError{DEVICE_IO};
}

}  // namespace memora::platform
