// Placeholder until this part lands.
#include "screen/editors.h"

namespace memora::screen {

void PTRSHOW(Tk&) {}
void PTRHIDE(Tk&) {}
void PTRSETPOS(Tk&, int, int) {}
void PTRLIMITS(Tk&, int, int, int, int) {}
Press PTRPRESS(Tk&) { return {}; }
void ONEKEYIN(Tk&) {}
void KEYREAD(Tk&) {}
void TEXTINP(Tk&, std::string&) {}
void NUMINP(Tk&, double&) {}
void MTEXTINP(Tk&, std::string&) {}
platform::Key wait_key(Tk&) { return {}; }

}  // namespace memora::screen
