// install: copies the distribution folder it is started from into a directory of the
// user's choice and offers to start memora there.
#include <cstdio>
#include <filesystem>

#include "install/installer.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/term/terminal.h"

int main() {
    using namespace memora;
    int status = 0;
    const auto here = std::filesystem::current_path();
    try {
        auto io = platform::term::open_terminal(here);
        if (!io) return 1;  // the one line that says why is printed
        platform::Dos dos(platform::Dos::home_drives(), here);
        install::InstallRun r{*io, dos};
        r.releaseTerminal = [] { platform::term::close_terminal(); };
        try {
            install::run_installer(r);
        } catch (const EndProgram& e) {
            status = e.error;
        }
    } catch (const RuntimeError& e) {
        status = e.number;
    } catch (...) {
        platform::term::close_terminal();
        std::fprintf(stderr, "install: unexpected failure\n");
        return 1;
    }
    platform::term::close_terminal();
    if (status != 0) {
        std::fprintf(stderr, "INSTALL TERMINATED_FATAL ERROR: %s\n",
                     install::install_error_message(status).c_str());
        return 1;
    }
    return 0;
}
