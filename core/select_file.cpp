// "Select Reminder File": switches the active reminder file, but only to a file that
// loads. A missing one is offered the new-start box; the reminders of the file in use are
// never saved under another file's name.
#include <array>
#include <memory>
#include <string>

#include "core/error_report.h"
#include "core/main_cycle.h"
#include "core/run.h"
#include "core/startup.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/menus.h"

namespace memora {

namespace {

ActiveFile active_for(int index) {
    const ReminderFile& f = REMINDER_FILES[static_cast<std::size_t>(index)];
    return ActiveFile{f.name, f.title, index};
}

// The new-start box for the chosen file, with the table emptied while it runs so that the
// file it creates is empty. Returns with the file created; the box's Esc ends the program
// (nothing is lost: every change was saved when it was made).
void selectfile_new_start(Run& r, const ActiveFile& chosen) {
    auto saved = std::make_unique<ReminderTable>(std::move(r.table));
    const ActiveFile savedActive = r.active;
    const int savedCount = r.RECCOUNT;
    const StoreState savedStore = r.store;
    auto restore = [&] {
        r.table = std::move(*saved);
        r.active = savedActive;
        r.RECCOUNT = savedCount;
        r.store = savedStore;
    };
    for (Reminder& rem : r.table) rem = Reminder{};
    r.RECCOUNT = 0;
    r.active = chosen;
    try {
        NEWSTART(r);
    } catch (const RuntimeError&) {
        restore();
        throw;
    }
    restore();
}

}  // namespace

void SELECTFILE(Run& r) {
    screen::FILEMENU(r);
    const int n = r.MENUCHOICE;
    if (n < 1 || n > static_cast<int>(REMINDER_FILES.size())) redraw_main();
    const ActiveFile chosen = active_for(n - 1);
    if (!r.io.files().exists(chosen.name)) {
        ERRREPORT(r, 53);
        selectfile_new_start(r, chosen);
    }
    // Load into a table of its own first: a file that fails to load changes nothing.
    auto scratch = std::make_unique<ReminderTable>();
    parse_reminder_file(r.io.files().read(chosen.name), *scratch);
    WRITEACTFILE(r, chosen.name, chosen.index);
    r.active = chosen;
    r.list.PAGESTART = 0;
    LOADREMS(r);
    redraw_main();
}

}  // namespace memora
