// The help screen (Alt-H on the main screen).
#include <string>

#include "core/main_cycle.h"
#include "core/run.h"
#include "core/store.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/windows.h"

namespace memora {

namespace {

// Draws the help page as fixed text at absolute screen positions, waits for a key, and then asks
// for a new main screen. Each colour call holds for the lines printed after it, up to the next
// one, so moving a line across such a call changes its colour. Nothing here saves the cells the
// box covers; the closing redraw_main is what gets the main screen drawn again.
void help_text(Run& r, int row, int col, const std::string& text) {
    r.io.locate(row, col);
    r.io.print(text);
}

}  // namespace

void HELPSCRN(Run& r) {
    screen::TITLEBOX(r, 3, 3, 23, 78, 2, 14, 0, 0, 10, "- Memora -");
    r.io.color(11, 0);
    help_text(r, 4, 7, "One Time reminders are deleted after their date!");
    help_text(r, 6, 7, "Annual reminders are updated by one year after their date.");
    help_text(r, 8, 7, "Monthly reminders are updated to the same week day in the next");
    help_text(r, 9, 7, "month. (ie First Monday in March to the first Monday in April).");
    help_text(
        r, 11, 7,
        std::string("Weekly reminders are updated to the same day") + " in the following week.");
    help_text(
        r, 13, 7,
        std::string("Temporarily deleted reminders are updated after") + " their date and are");
    help_text(r, 14, 7, "reinserted in the reminder list.");
    r.io.color(14, 0);
    help_text(r, 16, 7, "If the current date in your computer is in error, it must be");
    help_text(r, 17, 7, " corrected before Memora can run properly.  If the date is  ");
    help_text(r, 18, 11, "not correct, your reminder files will be corrupted!");
    r.io.color(10, 0);
    help_text(r, 24, 51, " Memora-Version 4.2 ");
    r.io.color(11, 0);
    help_text(r, 21, 50, " Press any Key to Continue-");
    // No text is printed here in this colour; it is the one in force when the wait begins.
    r.io.color(14, 4);
    wait_key_showing_time(r);  // any key, the clock running meanwhile
    redraw_main();
}

}  // namespace memora
