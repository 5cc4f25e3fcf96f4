// The fields of the Display/Edit screen: how each is edited, what it does with the edited
// text, and where each ending key leads. A click on a target never comes back here: it
// throws EditJump out of the editor, so nothing typed is taken over.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/dates.h"
#include "core/run.h"
#include "core/update.h"
#include "editing/add.h"
#include "editing/edit_screen.h"
#include "editing/time_entry.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/editors.h"
#include "screen/infobox.h"
#include "screen/menus.h"
#include "screen/toolkit.h"
#include "screen/windows.h"

namespace memora {

namespace {

using screen::EndKey;

// The longest date line (" 12/31/96  Tue-Dec 31,1996") is 26 cells; a shorter line drawn
// over a longer one must not leave the old year's last digits behind.
constexpr int DATE_LINE_WIDTH = 26;
// The note 1 cells: 40 typed places and the marker after them.
constexpr int NOTE1_WIDTH = 40 + 2;

// Opens MTEXTINP on a field of the screen; the screen's region is set again first, since
// the information box, the date message and the menus leave theirs behind.
std::string edit_text(Run& r, int row, int col, int maxlen, const std::string& start) {
    editrem_region(r);
    r.io.color(14, 0);
    r.io.locate(row, col);
    std::string text = start;
    r.MAXLEN = maxlen;
    screen::MTEXTINP(r, text);
    return text;
}

void redraw_date_line(Run& r) {
    editrem_print(r, 8, 13, std::string(DATE_LINE_WIDTH, ' '));
    editrem_show_date(r);
}

void date_message(Run& r) {
    screen::MESSAGEBOX(r, {.title = "-Date Message-",
                           .text = "Date is Automatic for this Reminder Type!",
                           .column = 16});
}

// The waiting state: an editor at the end of row 22 only to wait for an ending key. What is
// typed there is echoed while typing and then put back, since it means nothing.
EditField waiting(Run& r) {
    r.BOXREGION = screen::Region{EDIT_TOP, EDIT_LEFT, EDIT_BOTTOM, EDIT_RIGHT, 72, 15};
    const std::string under = screen::SAVEBLK(r, 22, 65, 22, 79);
    struct PutBack {
        Run& r;
        const std::string& under;
        ~PutBack() { screen::RESTBLK(r, under, 22, 65); }
    } putBack{r, under};
    r.io.color(14, 0);
    r.io.locate(22, 65);
    std::string text;
    r.MAXLEN = 0;
    screen::MTEXTINP(r, text);
    if (r.EXITCODE == EndKey::Up) return EditField::Status;
    if (r.EXITCODE == EndKey::End) return EditField::File;
    if (r.EXITCODE == EndKey::Esc) redraw_main();
    return EditField::Waiting;
}

EditField kind(Run& r) {
    screen::KINDMENU(r, kind_menu_entries());
    const int choice = r.MENUCHOICE;
    if (const Kind* chosen = kind_menu_kind(choice)) {
        r.CURREM.kind = chosen->code;
    } else if (kind_menu_opens_weekdays(choice)) {
        screen::WDAYMENU(r, weekday_menu_entries());
        const Kind* weekday = weekday_menu_kind(r.MENUCHOICE);
        if (!weekday) redraw_main();
        r.CURREM.kind = weekday->code;
    } else {
        redraw_main();  // " Display"
    }
    const bool weekday = is_last_weekday_kind(r.CURREM.kind);
    if (weekday) r.CURREM.date = LASTWKDAY(r, r.CURREM.kind);
    r.io.color(14, 0);
    redraw_date_line(r);
    editrem_print(r, 6, 58, std::string(19, ' '));
    editrem_show_kind(r);
    if (!weekday) return EditField::Date;
    date_message(r);
    return EditField::Time;
}

EditField date(Run& r) {
    if (is_last_weekday_kind(r.CURREM.kind)) {
        date_message(r);
        return EditField::Time;
    }
    const DateTexts now = SER2DATE(r.CURREM.date, r.cfg.DATEFMT);
    const std::string text = edit_text(r, 8, 14, 8, now.SHORTDATE);
    const EndKey key = r.EXITCODE;
    r.DATEERR = 0;
    const double serial = TEXT2SER(r, text, true);
    if (key == EndKey::Esc) redraw_main();
    if (r.DATEERR != 0) {  // the reminder keeps its date, and the field shows it again
        r.io.color(14, 0);
        redraw_date_line(r);
        return EditField::Date;
    }
    r.CURREM.date = serial;
    if (is_one_time_kind(r.CURREM.kind) && serial < r.TODAY) {
        // The typed date stays until it is changed; filing checks it again.
        screen::INFOBOX(r, "Entered Date for One Time Reminder is Incorrect!");
        return EditField::Kind;
    }
    r.io.color(14, 0);
    redraw_date_line(r);
    if (key == EndKey::Up) return EditField::Kind;
    if (key == EndKey::End) return EditField::File;
    return EditField::Time;
}

EditField time(Run& r) {
    r.io.color(14, 0);
    editrem_print(r, 8, 61, std::string(10, ' '));
    const std::string text = edit_text(r, 8, 61, 7, r.CURREM.timeText);
    const EndKey key = r.EXITCODE;
    const float before = r.CURREM.timeFraction;
    // The time is read before the key is looked at: a refused time holds Esc and End too.
    if (!TXT2TIME(r, text)) {
        r.CURREM.timeFraction = before;  // a refused text must not leave its value behind
        r.BOXREGION.ptrCol = 51;
        r.BOXREGION.ptrRow = 8;
        return EditField::Time;
    }
    TIME2TXT(r);
    r.io.color(14, 0);
    editrem_show_time(r);
    if (key == EndKey::Esc) redraw_main();
    if (key == EndKey::End) return EditField::File;
    if (key == EndKey::Up) {
        if (!is_last_weekday_kind(r.CURREM.kind)) return EditField::Date;
        date_message(r);
        return EditField::Kind;
    }
    return EditField::Note1;
}

// Note 1 is edited without its marker, in the 40 places it has, so that deleting in the
// field never shifts the marker out of it. The marker goes back on by the note 2 rule: a
// note 1 carries it when note 2 is not empty. An emptied note 1 stays empty, so filing
// still asks for it.
EditField note1(Run& r) {
    std::string start = r.CURREM.note1;
    const bool marked = !r.CURREM.note2.empty();
    if (marked && ends_with_more_mark(start)) start.resize(start.size() - MOREMARK.size());
    r.io.color(14, 0);
    editrem_print(r, 10, 26, std::string(NOTE1_WIDTH, ' '));
    std::string text = edit_text(r, 10, 26, 40, start);
    const EndKey key = r.EXITCODE;
    if (marked && !text.empty() && !ends_with_more_mark(text)) text += MOREMARK;
    r.CURREM.note1 = text;
    editrem_print(r, 10, 25, " " + r.CURREM.note1);
    if (key == EndKey::Esc) redraw_main();
    if (key == EndKey::End) return EditField::File;
    if (key == EndKey::Up) return EditField::Time;
    return EditField::Note2;
}

// Leaving note 2 by any key makes note 1 carry the marker exactly when note 2 is not empty.
// An emptied note 1 stays empty: the marker alone is no note, and filing must still ask for
// one (note 1 puts the marker on whatever is typed there later).
EditField note2(Run& r) {
    const std::string text = edit_text(r, 12, 26, 44, r.CURREM.note2);
    const EndKey key = r.EXITCODE;
    r.CURREM.note2 = text;
    std::string& n1 = r.CURREM.note1;
    const std::string old = n1;
    if (text.empty() && ends_with_more_mark(n1)) n1.resize(n1.size() - MOREMARK.size());
    if (!text.empty() && !n1.empty() && !ends_with_more_mark(n1)) n1 += MOREMARK;
    r.io.color(14, 0);
    if (n1 != old) {
        editrem_print(r, 10, 26, std::string(NOTE1_WIDTH, ' '));
        editrem_print(r, 10, 26, n1);
    }
    editrem_print(r, 12, 25, " " + r.CURREM.note2);
    if (key == EndKey::Esc) redraw_main();
    if (key == EndKey::End) return EditField::File;
    if (key == EndKey::Up) return EditField::Note1;
    return EditField::Note3;
}

EditField note3(Run& r) {
    r.CURREM.note3 = edit_text(r, 14, 26, 44, r.CURREM.note3);
    const EndKey key = r.EXITCODE;
    r.io.color(14, 0);
    editrem_print(r, 14, 25, " " + r.CURREM.note3);
    if (key == EndKey::Esc) redraw_main();
    if (key == EndKey::End) return EditField::File;
    if (key == EndKey::Up) return EditField::Note2;
    return EditField::Warning;
}

EditField warning(Run& r, const EditState& st) {
    r.io.color(14, 0);
    editrem_print(r, 16, 32, std::string(4, ' '));
    const std::string text = edit_text(r, 16, 32, 4, editrem_signed(editrem_shown_warning(r, st)));
    const EndKey key = r.EXITCODE;
    if (key == EndKey::Esc) redraw_main();
    // The leading number has no exponent, so no text reaches the past mark; an exact half
    // goes to the even neighbour.
    const double value = std::nearbyint(screen::leading_number(text));
    if (value < 0 || value > MAX_WARNING) {
        screen::INFOBOX(r, WARNING_RANGE);
        return EditField::Warning;
    }
    r.CURREM.warnMinutes = static_cast<std::int16_t>(value + (st.pastCopy ? PASTMARK : 0));
    r.io.color(14, 0);
    editrem_print(r, 16, 32, std::string(4, ' '));
    editrem_show_warning(r, st);
    if (key == EndKey::End) return EditField::File;
    if (key == EndKey::Up) return EditField::Note3;
    return EditField::Status;
}

EditField status(Run& r) {
    r.io.color(14, 0);
    editrem_print(r, 19, 20, "Press <Right-Arrow> to Toggle-");
    for (;;) {
        editrem_region(r);
        screen::KEYREAD(r);  // Esc leaves for the main screen from inside
        switch (r.EXITCODE) {
            case EndKey::Enter:
            case EndKey::Down:
            case EndKey::End:
                return EditField::File;
            case EndKey::Up:
                return EditField::Warning;
            case EndKey::Right: {
                std::string& s = r.CURREM.status;
                if (s == "ON") {
                    s = "TD";
                } else if (s == "TD") {
                    s = "ON";
                }
                r.io.color(14, 0);
                editrem_print(r, 18, 25, std::string(22, ' '));
                editrem_show_status(r);
                break;
            }
            default:
                break;  // a click off the targets and other keys keep the status field
        }
    }
}

}  // namespace

void editrem_show_field(Run& r, const EditState& st, EditField field) {
    r.io.color(14, 0);
    switch (field) {
        case EditField::Date:
            redraw_date_line(r);
            break;
        case EditField::Time:
            editrem_show_time(r);
            break;
        case EditField::Note1:
            editrem_print(r, 10, 26, std::string(NOTE1_WIDTH, ' '));
            editrem_print(r, 10, 25, " " + r.CURREM.note1);
            break;
        case EditField::Note2:
            editrem_print(r, 12, 26, std::string(44, ' '));
            editrem_print(r, 12, 25, " " + r.CURREM.note2);
            break;
        case EditField::Note3:
            editrem_print(r, 14, 26, std::string(44, ' '));
            editrem_print(r, 14, 25, " " + r.CURREM.note3);
            break;
        case EditField::Warning:
            editrem_print(r, 16, 32, std::string(4, ' '));
            editrem_show_warning(r, st);
            break;
        default:
            break;
    }
}

EditField editrem_field(Run& r, EditState& st, EditField field) {
    switch (field) {
        case EditField::Waiting:
            return waiting(r);
        case EditField::Kind:
            return kind(r);
        case EditField::Date:
            return date(r);
        case EditField::Time:
            return time(r);
        case EditField::Note1:
            return note1(r);
        case EditField::Note2:
            return note2(r);
        case EditField::Note3:
            return note3(r);
        case EditField::Warning:
            return warning(r, st);
        case EditField::Status:
            return status(r);
        case EditField::Write:
        case EditField::File:
            return EditField::File;
        case EditField::Abort:
            redraw_main();
    }
    return EditField::Waiting;
}

}  // namespace memora
