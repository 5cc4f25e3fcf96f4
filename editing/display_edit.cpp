// The Display/Edit screen: its entry from the main menu, the drawing, the click targets, the
// loop over the fields, filing and abandoning. The fields themselves are in edit_fields.cpp.
#include "editing/display_edit.h"

#include <functional>

#include "core/run.h"
#include "core/store.h"
#include "core/update.h"
#include "editing/add.h"
#include "editing/edit_screen.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/infobox.h"
#include "screen/toolkit.h"

namespace memora {

namespace {

// The click targets of the screen: (row, first column, last column, target, pointer column);
// a pointer column of 0 leaves the pointer where it is.
struct ClickTarget {
    int top, bottom, left, right;
    EditField target;
    int ptrCol;
};
constexpr ClickTarget CLICK_TARGETS[] = {
    {6, 6, 53, 76, EditField::Kind, 52},      {8, 8, 13, 35, EditField::Date, 12},
    {8, 8, 52, 67, EditField::Time, 51},      {10, 10, 13, 65, EditField::Note1, 23},
    {12, 12, 13, 69, EditField::Note2, 23},   {14, 14, 13, 69, EditField::Note3, 23},
    {16, 16, 13, 69, EditField::Warning, 23}, {18, 18, 18, 45, EditField::Status, 17},
    {17, 19, 68, 76, EditField::Write, 0},    {21, 23, 68, 76, EditField::Abort, 0},
};

// A click on a target ends the field being edited by throwing to the field loop.
bool editrem_click(Run& r, int row, int col) {
    for (const ClickTarget& t : CLICK_TARGETS) {
        if (row < t.top || row > t.bottom || col < t.left || col > t.right) continue;
        if (t.ptrCol != 0) {
            r.BOXREGION.ptrRow = row;
            r.BOXREGION.ptrCol = t.ptrCol;
        }
        throw EditJump{t.target};
    }
    return false;
}

// The targets belong to this screen only: every way out of it takes them away.
struct ClickTargetsInForce {
    explicit ClickTargetsInForce(Run& run) : r(run) {
        r.clickTargets = [&run](int row, int col) { return editrem_click(run, row, col); };
    }
    ~ClickTargetsInForce() { r.clickTargets = nullptr; }
    ClickTargetsInForce(const ClickTargetsInForce&) = delete;
    ClickTargetsInForce& operator=(const ClickTargetsInForce&) = delete;
    Run& r;
};

void editrem_button(Run& r, int top, const std::string& label) {
    editrem_print(r, top, 68, "\xC9" + std::string(7, '\xCD') + "\xBB");
    editrem_print(r, top + 1, 68, "\xBA" + label + "\xBA");
    editrem_print(r, top + 2, 68, "\xC8" + std::string(7, '\xCD') + "\xBC");
}

// The whole edit screen: frame, field labels, the WRITE and ABORT buttons, the reminder's
// values and the two help lines.
void editrem_draw(Run& r, const EditState& st) {
    r.io.color(15, 4);
    r.io.cls();
    SCRNFRAME(r);
    r.io.color(15, 4);
    editrem_print(r, 4, 27, " Reminder Display/Edit Screen ");
    editrem_print(r, 6, 7, "Refer. Number-");
    editrem_print(r, 6, 42, " Reminder Type-");
    editrem_print(r, 8, 7, "Date-");
    editrem_print(r, 8, 52, "Time-");
    editrem_print(r, 10, 7, "Displayed Note 1-");
    editrem_print(r, 12, 7, "Reference Note 2-");
    editrem_print(r, 14, 7, "Reference Note 3-");
    editrem_print(r, 16, 7, "Warning Time (Minutes)-");
    editrem_print(r, 18, 18, "Status");

    r.io.color(11, 0);
    editrem_button(r, 17, " WRITE ");
    editrem_button(r, 21, " ABORT ");

    r.io.color(14, 0);
    editrem_print(r, 6, 24, " " + editrem_signed(st.slot));
    editrem_show_kind(r);
    editrem_show_date(r);
    editrem_print(r, 8, 61, " " + r.CURREM.timeText);
    editrem_print(r, 10, 25, " " + r.CURREM.note1);
    editrem_print(r, 12, 25, " " + r.CURREM.note2);
    editrem_print(r, 14, 25, " " + r.CURREM.note3);
    editrem_show_warning(r, st);
    editrem_show_status(r);

    r.io.color(11, 0);
    editrem_print(r, 20, 7, " Use Up and Down Arrows to move through the field to Edit ");
    r.io.show_cursor(false);
    editrem_print(r, 22, 7, "    Press <End> to File Edited Data or <Esc> to Abort!    ");
    r.io.color(14, 0);
}

// Files the reminder, or says which field must be put right first.
EditField editrem_file(Run& r, const EditState& st) {
    if (r.CURREM.note1.empty()) {
        screen::INFOBOX(r, "The Reminder Note is Required!");
        editrem_region(r);
        return EditField::Note1;
    }
    // A one-time date refused in the date field stays in the reminder until it is changed,
    // so it is checked again here: a one-time reminder is never filed with a passed date.
    if (is_one_time_kind(r.CURREM.kind) && r.CURREM.date < r.TODAY) {
        screen::INFOBOX(r, "Entered Date for One Time Reminder is Incorrect!");
        editrem_region(r);
        return EditField::Kind;
    }
    r.list.PAGESTART = 0;
    PUTREM(r, st.slot);
    SORTSAVE(r);
    LOADREMS(r);
    redraw_main();
}

}  // namespace

std::string editrem_signed(long value) { return (value < 0 ? "" : " ") + std::to_string(value); }

void editrem_print(Run& r, int row, int col, const std::string& text) {
    r.io.locate(row, col);
    r.io.print(text);
}

void editrem_region(Run& r) {
    r.BOXREGION.top = EDIT_TOP;
    r.BOXREGION.left = EDIT_LEFT;
    r.BOXREGION.bottom = EDIT_BOTTOM;
    r.BOXREGION.right = EDIT_RIGHT;
}

void editrem_show_kind(Run& r) {
    const Kind* kind = find_kind(r.CURREM.kind);
    if (!kind) return;
    // The last weekdays' names are longer and start further left.
    editrem_print(r, 6, kind->rule == Rule::LastWeekday ? 58 : 68, kind->shown);
}

void editrem_show_date(Run& r) {
    const DateTexts t = SER2DATE(r.CURREM.date, r.cfg.DATEFMT);
    const std::string dayMonth = r.cfg.DATEFMT == DATEFMT_EUROPEAN ? t.DAYTXT + " " + t.MONTHABBR
                                                                   : t.MONTHABBR + " " + t.DAYTXT;
    editrem_print(r, 8, 13,
                  " " + t.SHORTDATE + "  " + t.WDAYABBR + "-" + dayMonth + "," + t.YEAR4TXT);
}

void editrem_show_time(Run& r) {
    editrem_print(r, 8, 61, std::string(10, ' '));
    editrem_print(r, 8, 61, " " + r.CURREM.timeText);
}

int editrem_shown_warning(Run& r, const EditState& st) {
    return r.CURREM.warnMinutes - (st.pastCopy ? PASTMARK : 0);
}

void editrem_show_warning(Run& r, const EditState& st) {
    editrem_print(r, 16, 32, editrem_signed(editrem_shown_warning(r, st)));
}

void editrem_show_status(Run& r) {
    if (r.CURREM.status == "ON") editrem_print(r, 18, 25, " Reminder is Active  ");
    if (r.CURREM.status == "TD") editrem_print(r, 18, 25, " Temporarily Deleted ");
}

void GETREM(Run& r, int slot) { r.CURREM = r.table[slot]; }

void DISPLAYCMD(Run& r) {
    r.SCRNMODE = "DD";
    UPDATEALL(r);
    const int slot = REFLIST(r, " Enter the reference number for the reminder to be displayed",
                             RefListUse::Display);
    EDITREM(r, slot);
}

void EDITREM(Run& r, int slot) {
    if (slot < 1 || slot > MAXSLOTS) redraw_main();
    r.SCRNMODE = "DD";
    EditState st;
    st.slot = slot;
    GETREM(r, slot);
    st.pastCopy = r.CURREM.warnMinutes >= PASTMARK;
    // A last-weekday reminder always shows the date its rule gives today.
    if (is_last_weekday_kind(r.CURREM.kind)) r.CURREM.date = LASTWKDAY(r, r.CURREM.kind);
    editrem_draw(r, st);

    ClickTargetsInForce targets(r);
    EditField field = EditField::Waiting;
    for (;;) {
        try {
            field = editrem_field(r, st, field);
        } catch (const EditJump& jump) {
            editrem_show_field(r, st, field);
            field = jump.target;
        }
        if (field == EditField::Abort) redraw_main();
        if (field == EditField::Write || field == EditField::File) field = editrem_file(r, st);
    }
}

}  // namespace memora
