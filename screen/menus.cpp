// Placeholder until this part lands.
#include "screen/menus.h"

namespace memora::screen {

void MENUSEL(Tk&, const Menu&, std::string&) {}
MenuKey MENUKEY(Tk&, const Menu&) { return {}; }
void MAINMENU(Tk&) {}
void KINDMENU(Tk&) {}
void ACTIONMENU(Tk&, int) {}
void WDAYMENU(Tk&) {}
void FILEMENU(Tk&) {}

}  // namespace memora::screen
