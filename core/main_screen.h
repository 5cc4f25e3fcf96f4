// The main screen: frame, the page of reminders, the top line with the moving border,
// clock and alarm, paging, the click action, and the List command.
#pragma once

namespace memora {

struct Run;

void MAINFRAME(Run& r);
void MAINLIST(Run& r);
// One idle step: border, date, clock, alarm check, rotation, then a tenth of a second's
// wait (to the clock's next second when the border stands still), which ends early when
// a key or a click arrives.
void TOPLINE(Run& r);
void NEXTPAGE(Run& r);
void PREVPAGE(Run& r);
void FIRSTPAGE(Run& r);
void CLICKACTION(Run& r, int row);
void LISTCMD(Run& r);

}  // namespace memora
