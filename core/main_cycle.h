// The main cycle every command returns to, the main-screen key wait and the main-menu
// dispatch, the help screen, "Select Reminder File" and Quit.
#pragma once

namespace memora {

struct Run;

// Runs REDRAWMAIN for ever, catching every way out of a command (RedrawMain, and
// RuntimeError through the general trap); ends only by throwing EndProgram.
[[noreturn]] void MAINCYCLE(Run& r);
// One pass: today, the update pass, the frame and list, then MAINKEYS and one command.
void REDRAWMAIN(Run& r);
void MAINKEYS(Run& r);
// Runs the command of main-menu entry MENUCHOICE.
void MAINDISPATCH(Run& r);
void HELPSCRN(Run& r);
void SELECTFILE(Run& r);
[[noreturn]] void QUITPROG(Run& r);

}  // namespace memora
