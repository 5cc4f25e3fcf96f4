// Placeholder until this part lands.
#include "screen/windows.h"

namespace memora::screen {

FgBg SPLITATTR(int) { return {}; }
int MAKEATTR(int, int) { return 0; }
void PUTTEXT(Tk&, const std::string&, int, int, int) {}
void SETATTR(Tk&, int, int, int, int, int) {}
std::string SAVEBLK(Tk&, int, int, int, int) { return {}; }
void RESTBLK(Tk&, const std::string&, int, int) {}
void TITLEBOX(Tk&, int, int, int, int, int, int, int, int, int, const std::string&) {}

}  // namespace memora::screen
