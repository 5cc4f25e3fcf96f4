// The reminder table and its files, as memora keeps them: the file's form is the
// model's (model/reminder_file.h); the safety rules of a load and a save are here.
#include "core/store.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/run.h"
#include "editing/add.h"
#include "model/active_file.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/files.h"
#include "screen/windows.h"

namespace memora {

void LOADREMS(Run& r) {
    // A failed load has been reported; until the user acts, the redraw does not fail on
    // it again (it would report it for ever and never reach the main screen).
    if (r.store.loadFailed && r.store.holdSaves) return;
    auto fresh = std::make_unique<ReminderTable>();
    int count = 0;
    try {
        count = parse_reminder_file(r.io.files().read(r.active.name), *fresh);
    } catch (const RuntimeError&) {
        // The table in memory stays as it was, and nothing is saved over this file.
        r.store.loadFailed = true;
        r.store.holdSaves = true;
        throw;
    }
    r.table = std::move(*fresh);
    r.RECCOUNT = count;
    r.ALARMLIST = alarm_list(r.table, count, r.TODAY);
    r.store.loadFailed = false;
}

void SAVEREMS(Run& r) {
    if (r.store.loadFailed || r.store.holdSaves) return;
    const std::string bytes = format_reminder_file(r.table, r.RECCOUNT);
    try {
        r.io.files().replace(r.active.name, bytes);
    } catch (const RuntimeError&) {
        r.store.holdSaves = true;
        throw;
    }
}

void SORTSAVE(Run& r) {
    r.RECCOUNT = sort_and_compact(r.table, r.RECCOUNT);
    SAVEREMS(r);
}

void CLRSLOT(Run& r, int slot) {
    // Every field, the two reference notes included: erased text does not stay on disk.
    r.table[slot] = Reminder{};
}

// ---- the active-file record ----------------------------------------------------------------

void READACTFILE(Run& r) { r.active = read_active_file(r.io.files()); }

void WRITEACTFILE(Run& r, const std::string& name, int index) {
    write_active_file(r.io.files(), name, index);
}

// ---- Clear Data Base -----------------------------------------------------------------------

platform::Key wait_key_showing_time(Run& r) {
    for (;;) {
        if (auto key = r.io.poll_key()) return *key;
        r.io.mouse_presses();
        r.io.locate(1, 52);
        r.io.print(r.io.time_text());
        r.io.wait_input(0.1);
    }
}

void PURGEALL(Run& r) {
    screen::TITLEBOX(r, 5, 10, 20, 70, 2, 14, 0, 0, 10, "- Purge All Reminders-");
    r.io.color(15, 4);
    r.io.locate(7, 16);
    r.io.print("    WARNING!   WARNING!   WARNING!   WARNING!     ");
    r.io.locate(9, 16);
    r.io.print("  All MEMORA Files will be lost if you continue!  ");
    r.io.locate(11, 16);
    r.io.print("    Press ALT(C) to Continue or <Esc> to Abort    ");
    r.io.color(14, 4);
    // Exactly Alt-C purges; every other key but Esc is ignored.
    for (;;) {
        const platform::Key key = wait_key_showing_time(r);
        if (!key.extended && key.code == 27) redraw_main();
        if (key.extended && key.code == platform::scan::ALT_C) break;
    }
    CLRCURREM(r);
    for (int i = 1; i <= r.RECCOUNT; ++i) CLRSLOT(r, i);
    r.table[1].warnMinutes = 1;
    r.table[1].status = "TD";
    // The user chose to clear this file, so it may be written even if it failed to load.
    r.store.loadFailed = false;
    r.list.PAGESTART = 0;
    SAVEREMS(r);
    LOADREMS(r);
    redraw_main();
}

}  // namespace memora
