// memora: holds the directory's run lock, builds the terminal platform over the current
// directory and runs the program. Every message is printed after the terminal is back in
// its normal mode.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/error_report.h"
#include "core/run.h"
#include "core/startup.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/run_lock.h"
#include "platform/term/terminal.h"

namespace {

// " INPUT PAST END " -> "INPUT PAST END"
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void print_failure(const std::string& reason, int number) {
    std::string line = "memora: ";
    line += reason.empty() ? std::string("ended by a failure") : reason;
    line += ": run-time error " + std::to_string(number);
    const std::string message = trimmed(memora::error_message(number));
    if (!message.empty()) line += " (" + message + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

int main() {
    using namespace memora;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec) {
        std::fprintf(stderr, "memora: cannot find the current directory\n");
        return 1;
    }
    // Taken before the terminal is touched, so the refusal reads on a normal terminal and
    // a refused run changes no file.
    platform::RunLock lock(dir);
    if (lock.busy()) {
        std::fprintf(stderr, "memora: memora is already running in this directory\n");
        return 1;
    }

    int error = 0;
    std::string reason;
    try {
        auto io = platform::term::open_terminal(dir);
        // The program never started; the reason is the one line already printed.
        if (!io) return 1;
        auto r = std::make_unique<Run>(*io);
        try {
            run_memora(*r);
        } catch (const EndProgram& e) {
            error = e.error;
            reason = r->store.endReason;
        } catch (const RuntimeError& e) {
            error = e.number;
            reason = r->store.endReason;
        }
    } catch (const EndProgram& e) {
        error = e.error;
    } catch (const RuntimeError& e) {
        error = e.number;
    } catch (...) {
        platform::term::close_terminal();
        std::fprintf(stderr, "memora: unexpected failure\n");
        return 1;
    }
    platform::term::close_terminal();
    if (error == 0) return 0;
    print_failure(reason, error);
    return 1;
}
