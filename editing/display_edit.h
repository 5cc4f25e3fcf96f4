// The Display/Edit screen and the reference list that the display, temporary delete and
// erase entries of the main menu share.
#pragma once
#include <string>

namespace memora {

struct Run;

// Display: status at column 75, the list ends on the page reaching the last reminder.
// Delete: status at column 74, the list ends only past the last reminder.
enum class RefListUse { Display, Delete };

// Main-menu entry " Display/Edit a Reminder": update pass, list, then the screen. Never
// returns.
void DISPLAYCMD(Run& r);
// Lists reminders and asks for a reference number; returns the chosen slot, always one
// that holds a reminder (1..RECCOUNT, date of 1 or more). Esc, and Down on the last page,
// leave for the main screen.
int REFLIST(Run& r, const std::string& prompt, RefListUse use);
// Shows and edits the reminder of a slot; every way out leads to the main screen.
[[noreturn]] void EDITREM(Run& r, int slot);
// Copies every field of the slot into the current reminder.
void GETREM(Run& r, int slot);

}  // namespace memora
