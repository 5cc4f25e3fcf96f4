// Temporary delete and erase of one reminder, and their main-menu entries.
#pragma once

namespace memora {

struct Run;

// Sets the slot's status to "TD" and saves without sorting; ends on the main screen.
[[noreturn]] void TEMPDEL(Run& r, int slot);
// Empties the slot, then sorts, compacts, saves and reloads; ends on the main screen.
[[noreturn]] void ERASEREM(Run& r, int slot);
// The main-menu entries: the reference list (no update pass first), then TEMPDEL or
// ERASEREM. They never return.
void TEMPDELCMD(Run& r);
void ERASECMD(Run& r);

}  // namespace memora
