// idle_floor: the least a program at rest in a terminal can cost on this machine. It wakes
// every INTERVAL_MS milliseconds from poll() on its input (as memora's idle step does) and
// writes BYTES bytes each time (0: nothing), so the bench can show memora's idle figures
// beside what the kernel's wake-ups and terminal writes cost by themselves.
//
//   idle_floor INTERVAL_MS BYTES
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const int interval_ms = argc > 1 ? std::atoi(argv[1]) : 100;
    const std::size_t bytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    // A carriage return and letters: what the terminal does with them is not this
    // program's cost.
    std::string frame(bytes, 'x');
    if (!frame.empty()) frame[0] = '\r';
    for (;;) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, interval_ms) > 0) return 0;  // a key ends it
        if (!frame.empty() && ::write(STDOUT_FILENO, frame.data(), frame.size()) < 0) return 1;
    }
}
