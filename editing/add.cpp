// Placeholder until this part lands.
#include "editing/add.h"

namespace memora {

void ADDREM(Run&) {}
int FREESLOT(Run&) { return 0; }
void CLRCURREM(Run&) {}
void ENTRYSCRN(Run&) {}
void SCRNFRAME(Run&) {}
WeekdayNames WDAYNAMES(const std::string&) { return {}; }
void PUTREM(Run&, int) {}

}  // namespace memora
