// Placeholder until this part lands.
#include "core/startup.h"
#include "core/main_cycle.h"

namespace memora {

void run_memora(Run& r) { MAINCYCLE(r); }
void NEWSTART(Run&) {}

}  // namespace memora
