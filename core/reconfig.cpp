// Placeholder until this part lands.
#include "core/reconfig.h"

namespace memora {

void RECONFIG(Run&) {}
int CFGYESNO(Run&) { return 3; }

}  // namespace memora
