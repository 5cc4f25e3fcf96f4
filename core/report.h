// The printed report (main-menu item 6): every reminder from today on, one line each in
// table order, 59 lines a page with a heading on every page, CR LF line ends and form
// feeds between pages and at the end. Nothing is shown on the screen while it prints.
#pragma once
#include <string>

namespace memora {

struct Run;

// The report's bytes for the table as it stands (no update pass).
std::string report_bytes(Run& r);
// The Print command: update pass, the report to the printer as one job, back to the main
// screen. Ends by throwing RedrawMain, or the printer's RuntimeError (24, 27, 57).
[[noreturn]] void PRINTREP(Run& r);

}  // namespace memora
