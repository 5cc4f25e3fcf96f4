// The add-reminder dialogue, and the pieces of it the Display/Edit screen shares: the
// current reminder CURREM with FREESLOT, CLRCURREM and PUTREM, and the double frame of both
// screens. Calls the menus, editors and information box of screen/,
// DATEENTRY, TIMEINP/TIME2TXT, LASTWKDAY and the store's SORTSAVE/LOADREMS/UPDATEALL.
#pragma once
#include <string>

#include "model/reminder.h"

namespace memora {

struct Run;

// The warning minutes either screen takes: 1000 and up would read as a past-occurrence copy.
inline constexpr int MAX_WARNING = 999;
inline constexpr const char* WARNING_RANGE = "Warning Time must be 0 to 999 Minutes!";

// Files new reminders one after another; leaves only by throwing (Esc or " Display" throw
// RedrawMain). A full table is refused with a message before the entry screen.
[[noreturn]] void ADDREM(Run& r);
// The lowest empty slot among 1..RECCOUNT, else RECCOUNT + 1 (RECCOUNT raised at once);
// the slot handed out is emptied, all nine fields. Returns 0 when all 600 are in use.
int FREESLOT(Run& r);
// Empties date, kind, timeText, status and the notes of CURREM; timeFraction and
// warnMinutes are left to the dialogue that fills it.
void CLRCURREM(Run& r);
// Clears CURREM, draws the Reminder Entry Screen and asks for the kind into CURREM.kind
// (" Display" and Esc throw RedrawMain).
void ENTRYSCRN(Run& r);
// The double frame in 11 on 1 from row 2 to row 24, columns 2 to 79. Direct writes: the
// cursor and the printing colour are untouched.
void SCRNFRAME(Run& r);
// Copies every field of CURREM into the slot (1..600; any other slot is error 9).
void PUTREM(Run& r, int slot);
// Makes note1 carry MOREMARK exactly when note2 is not empty.
void set_more_mark(Reminder& rem);

}  // namespace memora
