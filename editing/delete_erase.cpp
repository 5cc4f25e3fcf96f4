// Temporary delete and erase, from the action menu (a slot given) or from the main menu
// (the reference list first). Neither asks for a confirmation; both end on the main screen.
#include "editing/delete_erase.h"

#include <string>

#include "core/run.h"
#include "core/store.h"
#include "editing/display_edit.h"
#include "model/reminder.h"
#include "platform/exits.h"

namespace memora {

namespace {

constexpr const char* DELETE_PROMPT = " Enter the reference number for the reminder to be deleted";

bool in_table(const Run& r, int slot) { return slot >= 1 && slot <= r.RECCOUNT; }

}  // namespace

// Hidden, not sorted: the reminder keeps its reference number until the update pass moves
// it to its next date and makes it active again.
void TEMPDEL(Run& r, int slot) {
    if (in_table(r, slot)) {
        r.table[slot].status = "TD";
        SAVEREMS(r);
    }
    redraw_main();
}

// The emptied slot is squeezed out, so every later reminder moves up one number.
void ERASEREM(Run& r, int slot) {
    if (in_table(r, slot)) {
        r.table[slot].date = 0;
        r.list.PAGESTART = 0;
        SORTSAVE(r);
        LOADREMS(r);
    }
    redraw_main();
}

void TEMPDELCMD(Run& r) { TEMPDEL(r, REFLIST(r, DELETE_PROMPT, RefListUse::Delete)); }

void ERASECMD(Run& r) {
    r.SCRNMODE = "DR";
    ERASEREM(r, REFLIST(r, DELETE_PROMPT, RefListUse::Delete));
}

}  // namespace memora
