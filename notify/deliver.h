// memora-ical notify: how an alarm reaches the user. One of three ways, chosen once:
//   desktop   notify-send "Memora" TEXT, when a graphical session is there (DISPLAY or
//             WAYLAND_DISPLAY set) and notify-send is on PATH;
//   terminal  TEXT as a line on standard output, and the bell on the terminal;
//   command   --command PROGRAM [ARG...]: the program with TEXT as its last argument.
// Programs are started directly with a fixed argument vector, never through a shell, so no
// note can become a command. The watcher never waits for them: they are reaped as they end.
#pragma once
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace memora::ical {

enum class DeliveryWay { desktop, terminal, command };

// The full path of a program as execvp would find it (a name with a '/' is taken as it
// is), or nothing when there is no such executable.
std::optional<std::string> find_program(const std::string& name);

// The default way: desktop when a graphical session and notify-send are there.
DeliveryWay default_way();

class Notifier {
  public:
    // `command` empty: the default way; otherwise the program and its first arguments.
    explicit Notifier(std::vector<std::string> command);

    DeliveryWay way() const { return way_; }
    // Gives the notification; a program that cannot be started is reported on stderr.
    void deliver(const std::string& text);
    // Collects the programs that have ended, without waiting; one that failed is reported.
    void reap();
    // For --once: waits for the started programs at most `seconds`, then leaves them be.
    void wait_children(double seconds);

  private:
    void spawn(const std::vector<std::string>& argv);
    void ring_terminal(const std::string& text);

    DeliveryWay way_;
    std::vector<std::string> command_;
    std::map<pid_t, std::string> children_;  // pid -> program, for the report of a failure
};

}  // namespace memora::ical
