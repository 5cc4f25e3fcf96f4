// The inside of the Display/Edit screen, shared by its drawing (display_edit.cpp) and its
// fields (edit_fields.cpp): the fields the screen moves between, the jump a click makes, and
// the drawing steps the fields repeat after an edit. Not for use outside editing/.
#pragma once
#include <string>

namespace memora {

struct Run;

// The places the screen can be in; Write and Abort are the two buttons.
enum class EditField {
    Waiting,
    Kind,
    Date,
    Time,
    Note1,
    Note2,
    Note3,
    Warning,
    Status,
    Write,
    Abort,
    File
};

// Thrown by the screen's click targets out of MTEXTINP or KEYREAD: the field being edited
// ends at once and the screen goes on at the target, without what was typed.
struct EditJump {
    EditField target;
};

// What the screen knows beside the current reminder.
struct EditState {
    int slot = 0;
    // A past-occurrence copy: its warning is shown and edited without PASTMARK, which goes
    // back on when it is filed, so editing a copy never revives it as a live reminder.
    bool pastCopy = false;
};

inline constexpr int EDIT_TOP = 6, EDIT_LEFT = 13, EDIT_BOTTOM = 23, EDIT_RIGHT = 78;

// A number as the run-time prints it: a blank before a value that is not negative.
std::string editrem_signed(long value);
// Positioned printing in the colour in force.
void editrem_print(Run& r, int row, int col, const std::string& text);
// The screen's own mouse region; the pointer's place is kept.
void editrem_region(Run& r);

// Drawing steps the fields repeat.
void editrem_show_kind(Run& r);
void editrem_show_date(Run& r);
void editrem_show_time(Run& r);
void editrem_show_warning(Run& r, const EditState& st);
void editrem_show_status(Run& r);
// The warning as the screen shows it (PASTMARK taken off a copy).
int editrem_shown_warning(Run& r, const EditState& st);

// Shows a field's value again after a click left it: what was typed there is dropped.
void editrem_show_field(Run& r, const EditState& st, EditField field);
// Edits one field and says where the screen goes next (File: filing is asked for).
EditField editrem_field(Run& r, EditState& st, EditField field);

}  // namespace memora
