// Temporary delete and erase.
#pragma once

#include "core/run.h"

namespace memora {

[[noreturn]] void TEMPDEL(Run& r, int slot);
[[noreturn]] void ERASEREM(Run& r, int slot);
// The main-menu entries: the reference list, then TEMPDEL or ERASEREM.
void TEMPDELCMD(Run& r);
void ERASECMD(Run& r);

}  // namespace memora
