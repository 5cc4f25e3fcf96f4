// Placeholder until this part lands.
#include "editing/display_edit.h"
#include "platform/errors.h"

namespace memora {

void DISPLAYCMD(Run&) {}
int REFLIST(Run&, const std::string&, RefListUse) { return 0; }
void EDITREM(Run&, int) { redraw_main(); }
void GETREM(Run&, int) {}

}  // namespace memora
