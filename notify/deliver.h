// memora-ical notify: how an alarm reaches the user.
//   desktop   by default: a desktop notification through the session bus (desktop.h),
//             looked for anew at every alarm; where there is none, the line below;
//   line      TEXT as a line on standard output (the journal under systemd), with the bell
//             on the terminal;
//   command   --command PROGRAM [ARG...]: the program with TEXT as its last argument.
// Programs are started directly with a fixed argument vector, never through a shell, so no
// note can become a command. The watcher never waits for them: they are reaped as they end.
#pragma once
#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace memora::ical {

// The full path of a program as execvp would find it (a name with a '/' is taken as it
// is), or nothing when there is no such executable.
std::optional<std::string> find_program(const std::string& name);

// TEXT as a line on standard output; the bell with it on a terminal (standard output's,
// or else the one notify was started from), never as a byte in a log.
void ring_line(const std::string& text);

class Notifier {
  public:
    virtual ~Notifier() = default;
    // Gives the notification. False when it could not be given as asked (no notification
    // server although a desktop is there, a program that cannot be started); the reason is
    // on standard error, and a desktop alarm has been given as a line instead.
    virtual bool deliver(const std::string& text) = 0;
    // Collects the programs that have ended, without waiting; one that failed is reported.
    virtual void reap() {}
    // For --once: waits for the started programs at most `seconds`, then leaves them be.
    virtual void wait_children(double /*seconds*/) {}
};

// The default: a desktop notification where a notification server is on the session bus,
// otherwise the line. The line counts as given when no desktop is there to show it (no
// server, and neither DISPLAY nor WAYLAND_DISPLAY set); with a desktop, or with a server
// that refused, it is the fallback and the alarm counts as not given.
class DesktopNotifier : public Notifier {
  public:
    bool deliver(const std::string& text) override;

  private:
    std::string last_reason_;  // said once until it changes, so the log does not fill
};

class CommandNotifier : public Notifier {
  public:
    explicit CommandNotifier(std::vector<std::string> command) : command_(std::move(command)) {}
    bool deliver(const std::string& text) override;
    void reap() override;
    void wait_children(double seconds) override;

  private:
    bool spawn(const std::vector<std::string>& argv);

    std::vector<std::string> command_;
    std::map<pid_t, std::string> children_;  // pid -> program, for the report of a failure
};

// `command` empty: the default way; otherwise the program and its first arguments.
std::unique_ptr<Notifier> make_notifier(std::vector<std::string> command);

}  // namespace memora::ical
