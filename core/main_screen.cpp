// Placeholder until this part lands.
#include "core/main_screen.h"

namespace memora {

void MAINFRAME(Run&) {}
void MAINLIST(Run&) {}
void TOPLINE(Run&) {}
void NEXTPAGE(Run&) {}
void PREVPAGE(Run&) {}
void FIRSTPAGE(Run&) {}
void CLICKACTION(Run&, int) {}

}  // namespace memora
