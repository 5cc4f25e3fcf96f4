// The six Reconfigure screens (main-menu item 8): border colours, moving border, main
// screen colours, data colours, time format, date order. They change the run's settings
// in place; End on any screen writes the settings with CFGWRITE.
#pragma once

namespace memora {

struct Run;

// Walks the screens until Esc or End; ends by throwing RedrawMain (or the RuntimeError of
// a failed write), never by returning.
[[noreturn]] void RECONFIG(Run& r);
// The moving border's yes/no prompt at row 17: 1 Y, 2 N, 3 Enter, 4 Up. Esc and End are
// handled inside, as on every screen.
int CFGYESNO(Run& r);

}  // namespace memora
