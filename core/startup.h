// Start-up: today's date, the active file (or the new-start box), the configuration,
// then the main cycle; with the first two of the run's three traps. The guard against a
// second memora in the same directory is main's (platform/run_lock.h), taken before this.
#pragma once

namespace memora {

struct Run;

// The whole program run; ends by throwing EndProgram (error 0 for a normal end, else the
// number of the failure that ended it, with r.store.endReason saying what failed).
[[noreturn]] void run_memora(Run& r);

// The "- Optional New Start -" box for the active file: Esc ends the program, any other key
// creates the file empty.
void NEWSTART(Run& r);

}  // namespace memora
