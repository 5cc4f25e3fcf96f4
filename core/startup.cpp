// Start-up, in its order, with the first-load trap and the configuration trap.
#include "core/startup.h"

#include <string>

#include "core/config.h"
#include "core/dates.h"
#include "core/main_cycle.h"
#include "core/run.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/windows.h"

namespace memora {

namespace {

constexpr int ERR_FILE_NOT_FOUND = 53;

// The first load: a missing file offers the new start (and the load runs again once the
// file is there); any other failure ends the program, the file untouched.
void startup_first_load(Run& r) {
    for (;;) {
        try {
            LOADREMS(r);
            return;
        } catch (const RuntimeError& e) {
            if (e.number != ERR_FILE_NOT_FOUND) {
                r.store.endReason = "cannot read " + r.active.name;
                throw EndProgram{e.number};
            }
        }
        try {
            NEWSTART(r);
        } catch (const RuntimeError& e) {
            r.store.endReason = "cannot create " + r.active.name;
            throw EndProgram{e.number};
        }
    }
}

}  // namespace

void run_memora(Run& r) {
    // Temporary files of a save that was interrupted (a crash, a power cut); main holds
    // the directory's run lock, so none of them belongs to a live run.
    r.io.files().sweep_temporaries();
    SETTODAY(r);
    // The menu texts and the more-detail marker are constants, and the main screen holds
    // the pointer to its own area whenever it waits.
    READACTFILE(r);
    startup_first_load(r);
    CFGSTARTUP(r);
    // From here on the general trap is in force.
    MAINCYCLE(r);
}

void NEWSTART(Run& r) {
    screen::TITLEBOX(r, 5, 10, 20, 70, 2, 14, 0, 0, 10, "- Optional New Start -");
    r.io.color(15, 4);
    r.io.locate(9, 16);
    r.io.print("   Data Files Not Found-If This is A New Start    ");
    r.io.locate(11, 16);
    r.io.print("    Press ALT(C) to Continue or <Esc> To Exit     ");
    const platform::Key key = wait_key_showing_time(r);
    // Esc ends at once and creates nothing; any other key (the box names Alt-C) goes on.
    if (!key.extended && key.code == 27) throw EndProgram{};
    r.store.loadFailed = false;
    r.store.holdSaves = false;
    r.RECCOUNT = 0;
    SAVEREMS(r);
}

}  // namespace memora
