// memora: builds the terminal platform over the current directory and runs the program.
#include <cstdio>
#include <filesystem>

#include "core/run.h"
#include "core/startup.h"
#include "platform/errors.h"
#include "platform/term/terminal.h"

int main() {
    using namespace memora;
    int status = 0;
    try {
        auto io = platform::term::open_terminal(std::filesystem::current_path());
        Run r{*io};
        try {
            run_memora(r);
        } catch (const EndProgram& e) {
            status = e.error;
        }
    } catch (const EndProgram& e) {
        status = e.error;
    } catch (...) {
        platform::term::close_terminal();
        std::fprintf(stderr, "memora: unexpected failure\n");
        return 1;
    }
    platform::term::close_terminal();
    return status == 0 ? 0 : 1;
}
