// Start-up: today's date, the active file (or the new-start box), the configuration,
// then the main cycle. Also the guard against a second memora in the same directory.
#pragma once

#include "core/run.h"

namespace memora {

// The whole program run; ends by throwing EndProgram.
[[noreturn]] void run_memora(Run& r);

// The "- Optional New Start -" box for the active file: Esc ends the program, any other key
// creates the file empty.
void NEWSTART(Run& r);

}  // namespace memora
