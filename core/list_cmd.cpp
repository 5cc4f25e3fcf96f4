// Placeholder until this part lands.
#include "core/main_screen.h"

namespace memora {

void LISTCMD(Run&) {}

}  // namespace memora
