// Placeholder until this part lands.
#include "core/config.h"

namespace memora {

void CFGDEFAULTS(Run&, ConfigBuffer&) {}
void CFGREAD(Run&, ConfigBuffer&) {}
void CFGWRITE(Run&) {}
void CFGSTARTUP(Run&) {}

}  // namespace memora
