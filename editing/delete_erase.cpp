// Placeholder until this part lands.
#include "editing/delete_erase.h"
#include "platform/errors.h"

namespace memora {

void TEMPDEL(Run&, int) { redraw_main(); }
void ERASEREM(Run&, int) { redraw_main(); }
void TEMPDELCMD(Run&) {}
void ERASECMD(Run&) {}

}  // namespace memora
