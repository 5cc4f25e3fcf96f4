// The Display/Edit screen and the reference list.
#pragma once
#include <string>

#include "core/run.h"

namespace memora {

enum class RefListUse { Display, Delete };

// Main-menu entry " Display/Edit a Reminder": update pass, list, then the screen.
void DISPLAYCMD(Run& r);
// Lists reminders and asks for a reference number; returns the chosen slot.
int REFLIST(Run& r, const std::string& prompt, RefListUse use);
[[noreturn]] void EDITREM(Run& r, int slot);
void GETREM(Run& r, int slot);

}  // namespace memora
