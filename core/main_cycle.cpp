// Placeholder until this part lands.
#include "core/main_cycle.h"
#include "platform/errors.h"

namespace memora {

void MAINCYCLE(Run&) { throw EndProgram{}; }
void REDRAWMAIN(Run&) {}
void MAINKEYS(Run&) {}
void MAINDISPATCH(Run&) {}
void HELPSCRN(Run&) {}
void SELECTFILE(Run&) {}
void QUITPROG(Run&) { throw EndProgram{}; }

}  // namespace memora
