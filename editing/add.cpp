// The add-reminder dialogue.
#include "editing/add.h"

#include <cmath>
#include <cstdint>

#include "core/run.h"
#include "core/store.h"
#include "core/update.h"
#include "editing/date_entry.h"
#include "editing/time_entry.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/editors.h"
#include "screen/infobox.h"
#include "screen/menus.h"
#include "screen/windows.h"

namespace memora {

namespace {

using screen::EndKey;

const char* const TABLE_FULL = "The Reminder File is Full (600 Reminders)!";
const char* const NOTE_REQUIRED = "This Reminder Note is Required!";

// The steps of one reminder, in the order Up walks back through them.
enum class Step { AutoDate, Date, Time, Note1, Note2, Note3, File };

void normal_colours(Run& r) { r.io.color(r.cfg.SCREENFG, r.cfg.SCREENBG); }

void print_at(Run& r, int row, int col, const std::string& text) {
    r.io.locate(row, col);
    r.io.print(text);
}

// A number as the screens print it: a blank where a minus sign would stand.
std::string signed_number(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

// Blanks rows first..last inside the frame (its blank columns 3 and 78 keep their colour).
void addrem_clear_rows(Run& r, int first, int last) {
    normal_colours(r);
    for (int row = first; row <= last; ++row) print_at(r, row, 4, std::string(74, ' '));
}

// Going back with Up: the step returned to and every later one start empty again, on the
// screen and in CURREM, so End can only ever file what the screen shows.
void addrem_back_to(Run& r, Step step) {
    Reminder& c = r.CURREM;
    c.note2.clear();
    c.note3.clear();
    if (step == Step::Note2) {
        addrem_clear_rows(r, 20, 21);
        return;
    }
    c.note1.clear();
    if (step == Step::Note1) {
        addrem_clear_rows(r, 17, 21);
        return;
    }
    c.timeFraction = 0;
    c.timeText.clear();
    c.warnMinutes = 0;
    addrem_clear_rows(r, step == Step::Time ? 12 : 11, 21);
}

// Reference number and the kind's heading and explanation (rows 6 to 8).
void addrem_heading(Run& r, int slot) {
    normal_colours(r);
    print_at(r, 6, 22, signed_number(slot));
    const Kind* kind = find_kind(r.CURREM.kind);
    if (!kind) return;
    // The last weekdays' headings are longer and start further left.
    print_at(r, 6, kind->rule == Rule::LastWeekday ? 39 : 48, kind->heading);
    print_at(r, 7, 5, kind->told[0]);
    print_at(r, 8, 5, kind->told[1]);
}

// The reminder's date in its long form at 9,55.
void addrem_show_date(Run& r) {
    normal_colours(r);
    // The date's own texts, not whatever conversion ran last (LASTWKDAY sets none).
    DateTexts texts = SER2DATE(r.CURREM.date, r.cfg.DATEFMT);
    print_at(r, 9, 55, long_date(texts, r.cfg.DATEFMT));
}

void addrem_date_line(Run& r, const char* prompt) {
    normal_colours(r);
    print_at(r, 9, 8, std::string(70, ' '));
    r.io.show_cursor(true);
    print_at(r, 9, 9, prompt);
}

// The last-weekday kinds get their date computed, not typed.
Step addrem_auto_date(Run& r) {
    r.CURREM.date = LASTWKDAY(r, r.CURREM.kind);
    addrem_date_line(r, "The Current Date for this Reminder will be - ");
    addrem_show_date(r);
    return Step::Time;
}

// The date prompt, asked until a date is accepted.
Step addrem_date(Run& r) {
    for (;;) {
        addrem_date_line(r, "Please Enter the date (mm/dy/yr)- ");
        DateEntry result = DATEENTRY(r);
        if (result == DateEntry::Esc) redraw_main();
        if (result == DateEntry::Accepted) break;
    }
    addrem_show_date(r);
    return Step::Time;
}

// The warning minutes, asked only for a reminder with a time.
void addrem_warning(Run& r) {
    r.CURREM.warnMinutes = 0;
    if (r.CURREM.timeText.empty()) return;
    for (;;) {
        normal_colours(r);
        print_at(r, 12, 12, "Enter 'Warning Time' in minutes or else <Enter>      ");
        print_at(r, 12, 63, "    ");
        r.io.locate(12, 63);
        double value = 0;
        r.MAXLEN = 4;
        screen::NUMINP(r, value);
        // The ending key is not looked at: Esc or Up here accept the value as well.
        const double minutes = value > 0 ? std::nearbyint(value) : 0;
        if (value < 0 || minutes > MAX_WARNING) {
            screen::INFOBOX(r, WARNING_RANGE);
            continue;
        }
        r.CURREM.warnMinutes = static_cast<std::int16_t>(minutes);
        return;
    }
}

Step addrem_time(Run& r) {
    normal_colours(r);
    print_at(r, 11, 12,
             r.cfg.TIMEFMT == 12 ? "Enter a time if Needed <hh:mm>-Else <Enter>       A/P  "
                                 : "Enter a time if Needed <hh:mm>-Else <Enter>       ");
    TIMEINP(r, r.cfg.TIMEFMT);
    if (r.EXITCODE == EndKey::Up) {
        // Back to the date prompt for every kind: a typed date then replaces a computed one.
        addrem_back_to(r, Step::Date);
        return Step::Date;
    }
    TIME2TXT(r);
    addrem_warning(r);
    return Step::Note1;
}

// Note 1 is required; End files at once.
Step addrem_note1(Run& r) {
    for (;;) {
        normal_colours(r);
        print_at(r, 14, 13, "Enter a reminder line <Maximum length is 40 Characters>");
        r.io.color(15, 0);
        print_at(r, 15, 18, std::string(40, ' '));
        r.io.locate(15, 18);
        std::string line;
        r.MAXLEN = 40;
        screen::TEXTINP(r, line);
        r.CURREM.note1 = line;
        if (r.EXITCODE == EndKey::Up) {
            addrem_back_to(r, Step::Time);
            return Step::Time;
        }
        if (r.EXITCODE == EndKey::Esc) redraw_main();
        if (line.empty()) {
            screen::INFOBOX(r, NOTE_REQUIRED);
            continue;
        }
        return r.EXITCODE == EndKey::End ? Step::File : Step::Note2;
    }
}

Step addrem_note2(Run& r) {
    normal_colours(r);
    print_at(r, 17, 8, "You may enter 2 more 44 character lines with more detail");
    print_at(r, 18, 18, "or press <End> to file this reminder-");
    r.io.color(15, 0);
    print_at(r, 20, 17, std::string(45, ' '));
    print_at(r, 21, 17, std::string(45, ' '));
    r.io.locate(20, 18);
    std::string line;
    r.MAXLEN = 44;
    screen::TEXTINP(r, line);
    r.CURREM.note2 = line;
    set_more_mark(r.CURREM);
    if (r.EXITCODE == EndKey::Up) {
        addrem_back_to(r, Step::Note1);
        return Step::Note1;
    }
    if (r.EXITCODE == EndKey::Esc) redraw_main();
    return r.EXITCODE == EndKey::End ? Step::File : Step::Note3;
}

Step addrem_note3(Run& r) {
    r.io.color(15, 0);
    r.io.locate(21, 18);
    std::string line;
    r.MAXLEN = 44;
    screen::TEXTINP(r, line);
    r.CURREM.note3 = line;
    if (r.EXITCODE == EndKey::Up) {
        addrem_back_to(r, Step::Note2);
        return Step::Note2;
    }
    if (r.EXITCODE == EndKey::Esc) redraw_main();
    return Step::File;
}

Step addrem_step(Run& r, Step step) {
    switch (step) {
        case Step::AutoDate:
            return addrem_auto_date(r);
        case Step::Date:
            return addrem_date(r);
        case Step::Time:
            return addrem_time(r);
        case Step::Note1:
            return addrem_note1(r);
        case Step::Note2:
            return addrem_note2(r);
        case Step::Note3:
            return addrem_note3(r);
        case Step::File:
            break;
    }
    return Step::File;
}

// Stores the finished reminder, rewrites and reloads the file, and lets the update pass
// move a repeating reminder whose typed date has already passed.
void addrem_file(Run& r, int slot) {
    r.CURREM.status = "ON";
    PUTREM(r, slot);
    SORTSAVE(r);
    LOADREMS(r);
    UPDATEALL(r);
}

// One reminder, from its reference number to its filing.
void addrem_one(Run& r) {
    r.SCRNMODE = "AR";
    r.list.PAGESTART = 0;
    const int slot = FREESLOT(r);
    if (slot == 0) {
        // Every slot is in use: nothing can be stored, so the entry screen is not offered.
        screen::INFOBOX(r, TABLE_FULL);
        redraw_main();
    }
    ENTRYSCRN(r);
    addrem_heading(r, slot);
    Step step = is_last_weekday_kind(r.CURREM.kind) ? Step::AutoDate : Step::Date;
    while (step != Step::File) step = addrem_step(r, step);
    addrem_file(r, slot);
}

}  // namespace

void ADDREM(Run& r) {
    for (;;) addrem_one(r);
}

int FREESLOT(Run& r) {
    int slot = 0;
    for (int i = 1; i <= r.RECCOUNT && i <= MAXSLOTS; ++i) {
        if (r.table[i].date < 1) {
            slot = i;
            break;
        }
    }
    if (slot == 0) {
        if (r.RECCOUNT >= MAXSLOTS) return 0;
        slot = ++r.RECCOUNT;
    }
    // A slot above the old count may still hold a reminder of a previously loaded file;
    // emptied here, an abandoned add can never carry it into this one.
    r.table[slot] = Reminder{};
    return slot;
}

void CLRCURREM(Run& r) {
    Reminder& c = r.CURREM;
    c.date = 0;
    c.kind.clear();
    c.timeText.clear();
    c.status.clear();
    c.note1.clear();
    c.note2.clear();
    c.note3.clear();
}

void ENTRYSCRN(Run& r) {
    CLRCURREM(r);
    normal_colours(r);
    r.io.cls();
    SCRNFRAME(r);
    print_at(r, 4, 30, " Reminder Entry Screen ");
    print_at(r, 6, 5, " Record Number-");
    screen::KINDMENU(r, kind_menu_entries());
    const int choice = r.MENUCHOICE;
    if (const Kind* kind = kind_menu_kind(choice)) {
        r.CURREM.kind = kind->code;
        return;
    }
    if (!kind_menu_opens_weekdays(choice)) redraw_main();  // " Display": back to the main screen
    screen::WDAYMENU(r, weekday_menu_entries());
    const Kind* weekday = weekday_menu_kind(r.MENUCHOICE);
    if (!weekday) redraw_main();
    r.CURREM.kind = weekday->code;
}

void SCRNFRAME(Run& r) {
    const int attr = screen::MAKEATTR(11, 1);
    const std::string line(76, '\xCD');
    screen::PUTTEXT(r, "\xC9" + line + "\xBB", 2, 2, attr);
    for (int row = 3; row <= 23; ++row) {
        screen::PUTTEXT(r, "\xBA ", row, 2, attr);
        screen::PUTTEXT(r, " \xBA", row, 78, attr);
    }
    screen::PUTTEXT(r, "\xC8" + line + "\xBC", 24, 2, attr);
}

void PUTREM(Run& r, int slot) {
    if (slot < 1 || slot > MAXSLOTS) runtime_error(9);  // never write past the table
    r.table[slot] = r.CURREM;
}

void set_more_mark(Reminder& rem) {
    const bool marked = ends_with_more_mark(rem.note1);
    if (!rem.note2.empty() && !marked) rem.note1 += MOREMARK;
    if (rem.note2.empty() && marked) rem.note1.resize(rem.note1.size() - MOREMARK.size());
}

}  // namespace memora
