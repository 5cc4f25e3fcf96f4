// The Display/Edit screen on the script backend: drawing, every field by keyboard and by
// click, the refusals, filing and abandoning, and the reminder file after each.
#include "editing/display_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/dates.h"
#include "core/run.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/cells.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "screen/toolkit.h"
#include "tests/support/edit_fixture.h"
#include "tests/support/screen_text.h"

using namespace memora;
using namespace memora::testing;
using platform::script::ScriptExhausted;
using platform::script::ScriptPlatform;

namespace {

// Dates are day numbers that rise by one a day. THU_7_MAR_96 is 35130, so 10 March is 35133 and 7
// April, 31 days on, is 35161. Day arithmetic in the tests is therefore plain addition.
constexpr double MAR10_96 = 35133, MAR20_96 = 35143, MAR28_96 = 35151, APR7_96 = 35161;
constexpr double MAR1_96 = 35124, MAR8_96 = 35131, MAR30_96 = 35153, FEB20_96 = 35114;

// The fields go in by position: date, time as a fraction of a day, time as text, warning minutes,
// kind, status and the three notes. A fraction of "0" with an empty text means no time is set.
Rec staff() { return Rec{THU_7_MAR_96, "0", "", 0, "YR", "ON", "Staff meeting", "", ""}; }
// The richest of the three reminders, so the field cases below start from it. 9:05 in the morning
// is 545 of 1440 minutes, hence .3784722. The " *" after note 1 goes with a note 2 that is not
// empty.
Rec dentist() {
    return Rec{MAR10_96, ".3784722", "9:05A", 15, "YR", "ON", "Dentist *", "Bring card", "Floor 2"};
}
Rec rent() { return Rec{APR7_96, "0", "", 0, "MN", "ON", "Rent", "", ""}; }
// The three stand in date order: 7 March, 10 March, 7 April. Filing sorts by date, so a test that
// keeps this order can compare the file without reordering it, and Dentist stays in slot 2.
std::vector<Rec> standard() { return {staff(), dentist(), rent()}; }

// One program run with a reminder file, today being Thursday 7 March 1996, 10:00.
struct Desk {
    // Must stay declared before r, because members are initialised in declaration order and r is
    // built on io.
    ScriptPlatform io;
    memora::Run r{io};
    // The order matters: the clock and the file are set up first, then SETTODAY takes the day from
    // the clock and LOADREMS fills the table from the file. Slots count from 1, in the order of
    // recs.
    void load(const std::vector<Rec>& recs) {
        io.clock.set(TEST_DAY, 10 * 3600.0);
        io.disk.put("Personal.Dat", file_text(recs));
        SETTODAY(r);
        LOADREMS(r);
    }
    std::string file() { return io.disk.get("Personal.Dat"); }
    // Gives the cells as they stood when the key script reached snap(label). A label the script
    // did not reach, or a misspelt one, throws and fails the test instead of dereferencing a null
    // pointer.
    const platform::Cells& snap(const std::string& label) {
        const auto* s = io.snapshot(label);
        if (s == nullptr) throw std::runtime_error("no snapshot " + label);
        return s->cells;
    }
};

// Gives a TEST_F its own Desk, with the members in reach by plain name. Tests that loop over
// several cases build a new Desk for each case instead, so that nothing carries over from one to
// the next.
struct EditTest : ::testing::Test, Desk {};

TEST_F(EditTest, DrawsTitleLabelsButtonsAndValues) {
    load(standard());
    // No keys are scripted, so the screen draws itself, asks for a key and ends in
    // ScriptExhausted. The cells are then left as drawn and can be read straight from io.
    EXPECT_THROW(EDITREM(r, 2), ScriptExhausted);
    // 201 is 0xC9, the same corner character the buttons below start with.
    EXPECT_EQ(char_at(io, 2, 2), 201);  // the entry screen's frame
    EXPECT_EQ(row_text(io, 4, 27, 30), " Reminder Display/Edit Screen ");
    EXPECT_EQ(row_text(io, 6, 7, 14), "Refer. Number-");
    EXPECT_EQ(row_text(io, 6, 42, 15), " Reminder Type-");
    EXPECT_EQ(row_text(io, 8, 7, 5), "Date-");
    EXPECT_EQ(row_text(io, 8, 52, 5), "Time-");
    EXPECT_EQ(row_text(io, 10, 7, 17), "Displayed Note 1-");
    EXPECT_EQ(row_text(io, 12, 7, 17), "Reference Note 2-");
    EXPECT_EQ(row_text(io, 14, 7, 17), "Reference Note 3-");
    EXPECT_EQ(row_text(io, 16, 7, 23), "Warning Time (Minutes)-");
    EXPECT_EQ(row_text(io, 18, 18, 6), "Status");
    EXPECT_EQ(attr_at(io, 6, 7), attr_of(15, 4));

    // Seven line characters and two corners make a button nine columns wide, 68 to 76. The rows
    // are 17 to 19 for WRITE and 21 to 23 for ABORT, and the click tests further down rely on
    // these bounds.
    const std::string line(7, '\xCD');
    EXPECT_EQ(row_text(io, 17, 68, 9), "\xC9" + line + "\xBB");
    EXPECT_EQ(row_text(io, 18, 68, 9), "\xBA WRITE \xBA");
    EXPECT_EQ(row_text(io, 19, 68, 9), "\xC8" + line + "\xBC");
    EXPECT_EQ(row_text(io, 21, 68, 9), "\xC9" + line + "\xBB");
    // The blank after \xBA also ends the hex escape. Without it the A of ABORT would be read as
    // another hex digit.
    EXPECT_EQ(row_text(io, 22, 68, 9), "\xBA ABORT \xBA");
    EXPECT_EQ(row_text(io, 23, 68, 9), "\xC8" + line + "\xBC");
    EXPECT_EQ(attr_at(io, 18, 70), attr_of(11, 0));

    EXPECT_EQ(row_text(io, 6, 24, 3), "  2");
    EXPECT_EQ(row_text(io, 6, 68, 7), " Annual");
    // The typed form of the date starts at column 14 and has eight places, to column 21. The
    // weekday form follows after a blank.
    EXPECT_EQ(row_text(io, 8, 13, 25), " 3/10/96  Sun-Mar 10,1996");
    EXPECT_EQ(row_text(io, 8, 61, 6), " 9:05A");
    EXPECT_EQ(row_text(io, 10, 25, 10), " Dentist *");
    EXPECT_EQ(row_text(io, 12, 25, 11), " Bring card");
    EXPECT_EQ(row_text(io, 14, 25, 8), " Floor 2");
    EXPECT_EQ(row_text(io, 16, 32, 3), " 15");
    // Both status texts are padded to 21 characters, so one fully covers the other when the status
    // changes.
    EXPECT_EQ(row_text(io, 18, 25, 21), " Reminder is Active  ");
    EXPECT_EQ(attr_at(io, 10, 26), attr_of(14, 0));

    EXPECT_EQ(row_text(io, 20, 7, 58),
              " Use Up and Down Arrows to move through the field to Edit ");
    EXPECT_EQ(row_text(io, 22, 7, 58),
              "    Press <End> to File Edited Data or <Esc> to Abort!    ");
    EXPECT_EQ(attr_at(io, 22, 10), attr_of(11, 0));
    // The waiting state edits at the end of row 22 and takes clicks in the screen's region.
    EXPECT_EQ(io.cells.cursor.row, 22);
    // The hint on row 22 fills columns 7 to 64, so the cursor waits just behind it.
    EXPECT_EQ(io.cells.cursor.col, 65);
    EXPECT_EQ(r.BOXREGION.top, 6);
    EXPECT_EQ(r.BOXREGION.left, 13);
    EXPECT_EQ(r.BOXREGION.bottom, 23);
    EXPECT_EQ(r.BOXREGION.right, 78);
    EXPECT_EQ(r.BOXREGION.ptrCol, 72);
    EXPECT_EQ(r.BOXREGION.ptrRow, 15);
}

TEST_F(EditTest, EuropeanOrderPutsTheDayFirstAndNoBlankAfterTheComma) {
    // Same reminder and same day as in the test above, 10 March. With DATEFMT 1 both forms of the
    // date put the day first, giving 10/3/96 and 10 Mar.
    r.cfg.DATEFMT = 1;
    load(standard());
    EXPECT_THROW(EDITREM(r, 2), ScriptExhausted);
    EXPECT_EQ(row_text(io, 8, 13, 25), " 10/3/96  Sun-10 Mar,1996");
}

TEST(EditScreen, ShowsEveryKindAndStatusText) {
    struct Case {
        std::string kind, status;
        int col;
        std::string kindText, statusText;
    };
    // The column differs by kind: the short names start at 68, while the longer "Last Friday"
    // starts at 58. ON and TD are mixed in, so both status texts are covered too.
    const Case cases[] = {
        {"OT", "ON", 68, " One Time", " Reminder is Active  "},
        {"MN", "TD", 68, " Monthly", " Temporarily Deleted "},
        {"BW", "ON", 68, " BiWeekly", " Reminder is Active  "},
        {"WK", "ON", 68, " Weekly", " Reminder is Active  "},
        {"FR", "TD", 58, " Last Friday", " Temporarily Deleted "},
    };
    for (const Case& c : cases) {
        auto d = std::make_unique<Desk>();
        Rec rec = rent();
        rec.kind = c.kind;
        rec.status = c.status;
        // A single reminder is loaded, so it sits in slot 1.
        d->load({rec});
        EXPECT_THROW(EDITREM(d->r, 1), ScriptExhausted);
        EXPECT_EQ(row_text(d->io, 6, c.col, static_cast<int>(c.kindText.size())), c.kindText)
            << c.kind;
        EXPECT_EQ(row_text(d->io, 18, 25, 21), c.statusText) << c.kind;
    }
}

// --- filing and abandoning ------------------------------------------------------------------

TEST_F(EditTest, EndInTheWaitingStateFilesTheReminderAsItWas) {
    // The standard reminders are already in date order, so the sort on filing changes nothing and
    // the file must come back byte for byte.
    load(standard());
    const std::string before = file();
    // Any value but 0 would do: it shows that filing puts the main list back to its start.
    r.list.PAGESTART = 5;
    io.keys.type("xyz").press("Down Enter End");  // typed text in the waiting state means nothing
    // RedrawMain is the normal way out of the screen, for filing and abandoning alike. What was
    // saved has to be read from the file.
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(r.list.PAGESTART, 0);
    EXPECT_FALSE(r.clickTargets);
}

TEST_F(EditTest, EscAndAbortLeaveTheTableAndFileUnchanged) {
    for (const bool abortButton : {false, true}) {
        auto d = std::make_unique<Desk>();
        d->load(standard());
        const std::string before = d->file();
        // Enter closes note 3 with the new text taken over, so the edit is complete inside the
        // screen. The unchanged table and file afterwards show that editing works on a copy until
        // it is filed.
        d->io.keys.click(14, 30).type("Changed").press("Enter");
        if (abortButton) {
            d->io.keys.click(22, 70);
        } else {
            d->io.keys.press("Esc");
        }
        EXPECT_THROW(EDITREM(d->r, 2), RedrawMain);
        EXPECT_EQ(d->file(), before);
        EXPECT_EQ(d->r.table[2].note3, "Floor 2");
        EXPECT_FALSE(d->r.clickTargets);
    }
}

TEST_F(EditTest, WriteFilesTheEditedReminderSortedWithoutAnUpdatePass) {
    // A passed annual reminder would be moved on by an update pass; filing must not run one.
    Rec old = staff();
    // 35124 + 4 is 35128, two less than today's 35130.
    old.date = MAR1_96 + 4;  // 5 March, two days ago
    old.note1 = "Passed";
    load({old, staff(), dentist(), rent()});
    r.list.PAGESTART = 3;
    // A character typed first in a newly opened field replaces the old value. Starting with
    // Backspace or a cursor key edits the old value instead, as the note 1 cases below show.
    io.keys.click(8, 20).type("3/30/96").press("Enter");  // the date of Staff meeting
    io.keys.click(18, 70);
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    Rec moved = staff();
    moved.date = MAR30_96;
    // Sorted by the new dates: 5 March, 10 March, 30 March, 7 April. Staff meeting moves from slot
    // 2 to slot 3, and the passed reminder keeps its date of 5 March.
    EXPECT_EQ(file(), file_text({old, dentist(), moved, rent()}));
    EXPECT_EQ(r.list.PAGESTART, 0);
    EXPECT_EQ(r.table[3].note1, "Staff meeting");
}

TEST_F(EditTest, FilingWithoutNote1AsksForIt) {
    load(standard());
    // Seven Backspaces in all, one for each letter of "Dentist". The field opens without the " *",
    // so the marker needs no key of its own.
    io.keys.click(10, 30).press("Backspace Backspace Backspace Backspace Backspace Backspace");
    io.keys.press("Backspace End").snap("asked").type("Doctor").press("End");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(io.bells, 2);  // the information box
    // The note 1 field is open again, at 10,26, in the screen's region.
    const auto& asked = snap("asked");
    EXPECT_EQ(asked.cursor.row, 10);
    EXPECT_EQ(asked.cursor.col, 26);
    EXPECT_EQ(r.BOXREGION.top, 6);
    Rec d = dentist();
    // Note 2 still holds "Bring card", so the newly typed note 1 gets the marker back.
    d.note1 = "Doctor *";
    EXPECT_EQ(file(), file_text({staff(), d, rent()}));
}

// --- reaching the fields --------------------------------------------------------------------

// Each case opens the screen on Dentist, runs the keys and checks the reminder filed.
struct FieldCase {
    std::string name;
    // The script has to end in a key or click that files the reminder, because run_field_cases
    // expects RedrawMain and then compares the file.
    std::function<void(platform::script::KeyScript&)> keys;
    // Applied to a fresh dentist() to build the expected record. Fields it leaves alone must come
    // back unchanged, so a case also catches side effects on the other fields.
    std::function<void(Rec&)> change;
    int ptrCol = 0, ptrRow = 0;  // the pointer's place after the click, when checked
};

// Runs each case on a new Desk against slot 2. The expected file keeps Dentist in the middle, so a
// case that changes the date must stay between 7 March and 7 April; 20 March does.
void run_field_cases(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        auto d = std::make_unique<Desk>();
        d->load(standard());
        c.keys(d->io.keys);
        EXPECT_THROW(EDITREM(d->r, 2), RedrawMain) << c.name;
        Rec expected = dentist();
        c.change(expected);
        EXPECT_EQ(d->file(), file_text({staff(), expected, rent()})) << c.name;
        // A ptrCol of 0 means the case does not check the pointer. The region is read after the
        // screen has ended, so it shows the last place the pointer was put.
        if (c.ptrCol != 0) {
            EXPECT_EQ(d->r.BOXREGION.ptrCol, c.ptrCol) << c.name;
            EXPECT_EQ(d->r.BOXREGION.ptrRow, c.ptrRow) << c.name;
        }
    }
}

TEST(EditScreen, UpFromTheWaitingStateReachesEveryFieldFromTheLast) {
    // The trailing blank lets further key names be appended directly: ups(2) + "4 5 End" gives "Up
    // Up 4 5 End".
    auto ups = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "Up ";
        return s;
    };
    // Counting up from the waiting state: 1 status, 2 warning, 3 note 3, 4 note 2, 5 note 1, 6
    // time, 7 date, 8 kind. Inserting a field would shift the counts of those above it.
    run_field_cases({
        {"status", [&](auto& k) { k.press(ups(1) + "Right Enter"); },
         [](Rec& e) { e.status = "TD"; }},
        {"warning", [&](auto& k) { k.press(ups(2) + "4 5 End"); }, [](Rec& e) { e.warn = 45; }},
        {"note 3", [&](auto& k) { k.press(ups(3) + "Z End"); }, [](Rec& e) { e.note3 = "Z"; }},
        {"note 2", [&](auto& k) { k.press(ups(4) + "Z End"); }, [](Rec& e) { e.note2 = "Z"; }},
        {"note 1", [&](auto& k) { k.press(ups(5) + "Z End"); }, [](Rec& e) { e.note1 = "Z *"; }},
        {"time", [&](auto& k) { k.press(ups(6)).type("11:00").press("End"); },
         [](Rec& e) {
             // 11:00 is 11/24 of a day, .4583333. Typed without a letter it is taken as morning
             // and stored with an A.
             e.fraction = ".4583333";
             e.timeText = "11:00A";
         }},
        {"date", [&](auto& k) { k.press(ups(7)).type("3/20/96").press("End"); },
         [](Rec& e) { e.date = MAR20_96; }},
        {"kind", [&](auto& k) { k.press(ups(8) + "M End"); }, [](Rec& e) { e.kind = "MN"; }},
    });
}

TEST(EditScreen, DownAndEnterWalkTheFieldsToFiling) {
    // In the first case W chooses the kind and moves on to the date by itself. The seven Downs
    // then lead from the date to the status, and the seventh leaves the status and files.
    run_field_cases({
        // kind -> date -> time -> note 1 -> note 2 -> note 3 -> warning -> status -> filed
        {"down",
         [](auto& k) { k.press("Up Up Up Up Up Up Up Up W Down Down Down Down Down Down Down"); },
         [](Rec& e) { e.kind = "WK"; }},
        {"enter",
         [](auto& k) {
             // Seven Ups open the date. Four Enters pass the date, the time, note 1 and note 2 and
             // reach note 3, where X is typed; three more leave note 3, the warning and the
             // status, and the last of them files.
             k.press("Up Up Up Up Up Up Up Enter Enter Enter Enter").type("X").press("Enter");
             k.press("Enter Enter");
         },
         [](Rec& e) { e.note3 = "X"; }},
    });
}

// The clicks sit at the outer cells of the targets: 8,13 and 8,35 both open the date, 8,52 and
// 8,67 both the time. Opening a field also moves the pointer, for instance to 12,8 for either date
// click, whichever cell was hit.
TEST(EditScreen, EveryClickTargetOpensItsField) {
    run_field_cases({
        {"kind 6,53", [](auto& k) { k.click(6, 53).press("W End"); }, [](Rec& e) { e.kind = "WK"; },
         52, 6},
        {"date 8,13", [](auto& k) { k.click(8, 13).type("3/20/96").press("End"); },
         [](Rec& e) { e.date = MAR20_96; }, 12, 8},
        {"date 8,35", [](auto& k) { k.click(8, 35).type("3/20/96").press("End"); },
         [](Rec& e) { e.date = MAR20_96; }, 12, 8},
        {"time 8,52", [](auto& k) { k.click(8, 52).type("11:00").press("End"); },
         [](Rec& e) {
             e.fraction = ".4583333";
             e.timeText = "11:00A";
         },
         51, 8},
        {"time 8,67",
         [](auto& k) {
             // Five Backspaces empty "9:05A".
             k.click(8, 67).press("Backspace Backspace Backspace Backspace Backspace End");
         },
         [](Rec& e) {
             e.fraction = "0";
             e.timeText = "";
         },
         51, 8},
        {"note 1 10,13", [](auto& k) { k.click(10, 13).press("Z End"); },
         [](Rec& e) { e.note1 = "Z *"; }, 23, 10},
        {"note 1 10,65", [](auto& k) { k.click(10, 65).press("Z End"); },
         [](Rec& e) { e.note1 = "Z *"; }, 23, 10},
        {"note 2 12,69", [](auto& k) { k.click(12, 69).press("Z End"); },
         [](Rec& e) { e.note2 = "Z"; }, 23, 12},
        {"note 3 14,13", [](auto& k) { k.click(14, 13).press("Z End"); },
         [](Rec& e) { e.note3 = "Z"; }, 23, 14},
        {"warning 16,69", [](auto& k) { k.click(16, 69).press("4 5 End"); },
         [](Rec& e) { e.warn = 45; }, 23, 16},
        {"status 18,18", [](auto& k) { k.click(18, 18).press("Right End"); },
         [](Rec& e) { e.status = "TD"; }, 17, 18},
        {"status 18,45", [](auto& k) { k.click(18, 45).press("Right Down"); },
         [](Rec& e) { e.status = "TD"; }, 17, 18},
        {"write 17,68", [](auto& k) { k.click(17, 68); }, [](Rec&) {}, 72, 15},
        {"write 19,76", [](auto& k) { k.click(19, 76); }, [](Rec&) {}, 72, 15},
        // Off every target: ignored, in the waiting state and in a field.
        {"off target", [](auto& k) { k.click(8, 40).click(10, 70).press("End"); }, [](Rec&) {}, 72,
         15},
        {"off target in a field",
         [](auto& k) { k.click(14, 30).type("A").click(8, 45).type("B").press("End"); },
         [](Rec& e) { e.note3 = "AB"; }},
        // A click off the targets keeps the status field open.
        {"off target in status", [](auto& k) { k.click(18, 30).click(8, 45).press("Right Enter"); },
         [](Rec& e) { e.status = "TD"; }},
    });
}

// Opposite corners of the button are clicked, 21,68 and 23,76. The 77 typed into the warning
// beforehand is lost with the rest.
TEST(EditScreen, AbortButtonCoversItsThreeRows) {
    for (int row : {21, 23}) {
        auto d = std::make_unique<Desk>();
        d->load(standard());
        const std::string before = d->file();
        d->io.keys.click(16, 40).type("77").click(row, row == 21 ? 68 : 76);
        EXPECT_THROW(EDITREM(d->r, 2), RedrawMain);
        EXPECT_EQ(d->file(), before);
    }
}

TEST_F(EditTest, ClickElsewhereDropsWhatWasTypedAndShowsTheOldValue) {
    load(standard());
    const std::string before = file();
    // XYZ is not closed with a key, so the click on note 1 discards it. The snapshot checks the
    // screen and the file comparison checks the record.
    io.keys.click(14, 30).type("XYZ").click(10, 30).snap("moved").press("End");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(row_text(snap("moved"), 14, 25, 9), " Floor 2 ");
    EXPECT_EQ(file(), before);
}

// --- date and kind ------------------------------------------------------------------------

TEST_F(EditTest, WeekdayKindDateIsRecomputedOnOpening) {
    // For the weekday kinds the date follows from the kind, so the stored 20 February does not
    // count. The last Thursday of March 1996 is the 28th, three weeks after today.
    load({Rec{FEB20_96, "0", "", 0, "TH", "ON", "Pay day", "", ""}});
    io.keys.snap("open").press("End");
    // No field was edited, yet the file changes, because the date computed on opening is filed
    // along with the rest.
    EXPECT_THROW(EDITREM(r, 1), RedrawMain);
    EXPECT_EQ(row_text(snap("open"), 6, 58, 14), " Last Thursday");
    EXPECT_EQ(row_text(snap("open"), 8, 13, 25), " 3/28/96  Thu-Mar 28,1996");
    EXPECT_EQ(file(), file_text({Rec{MAR28_96, "0", "", 0, "TH", "ON", "Pay day", "", ""}}));
}

TEST_F(EditTest, WeekdayKindDateFieldShowsTheDateMessageAndGoesToTheTime) {
    load({Rec{FEB20_96, "0", "", 0, "TH", "ON", "Pay day", "", ""}});
    io.keys.click(8, 20).snap("time").type("10:00").press("End");
    EXPECT_THROW(EDITREM(r, 1), RedrawMain);
    // A message box rings twice. The tests use this count to tell how many boxes were shown.
    EXPECT_EQ(io.bells, 2);
    EXPECT_DOUBLE_EQ(io.paused, 3);
    // The date cannot be typed: the time field is open.
    EXPECT_EQ(snap("time").cursor.row, 8);
    EXPECT_EQ(snap("time").cursor.col, 61);
    EXPECT_EQ(file(),
              file_text({Rec{MAR28_96, ".4166667", "10:00A", 0, "TH", "ON", "Pay day", "", ""}}));
}

TEST_F(EditTest, UpFromTheTimeOfAWeekdayKindShowsTheMessageThenTheKindMenu) {
    load({Rec{FEB20_96, "0", "", 0, "TU", "ON", "Pay day", "", ""}});
    // Up seven times: status, warning, note 3, note 2, note 1, time, then the message.
    io.keys.press("Up Up Up Up Up Up Up A").snap("annual").press("End");
    EXPECT_THROW(EDITREM(r, 1), RedrawMain);
    EXPECT_EQ(io.bells, 2);
    // The whole old kind text is blanked; the computed date stays.
    EXPECT_EQ(row_text(snap("annual"), 6, 58, 19), std::string(10, ' ') + " Annual  ");
    // Two days before the last Thursday, the 28th. The next Tuesday is already 2 April, so the
    // 26th is the last one in March.
    const double lastTuesday = MAR28_96 - 2;  // 26 March
    EXPECT_EQ(row_text(snap("annual"), 8, 13, 25), " 3/26/96  Tue-Mar 26,1996");
    EXPECT_EQ(file(), file_text({Rec{lastTuesday, "0", "", 0, "YR", "ON", "Pay day", "", ""}}));
}

TEST_F(EditTest, ChoosingAWeekdayKindComputesTheDateAndSkipsTheDateField) {
    load(standard());
    // L and then 5 choose the last Thursday. The next text typed, 10:00, goes to the time, because
    // the date field is passed over.
    io.keys.click(6, 60).press("L 5").snap("time").type("10:00").press("End");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    // The new text ends at column 71, while " Annual" ran to column 74. Without the trailing
    // blanks its last three letters would stay on the screen.
    EXPECT_EQ(row_text(snap("time"), 6, 58, 19), " Last Thursday     ");
    EXPECT_EQ(row_text(snap("time"), 8, 13, 26), " 3/28/96  Thu-Mar 28,1996 ");
    EXPECT_EQ(io.bells, 2);  // the date message
    Rec d = dentist();
    d.kind = "TH";
    d.date = MAR28_96;
    d.fraction = ".4166667";
    d.timeText = "10:00A";
    EXPECT_EQ(file(), file_text({staff(), d, rent()}));
}

TEST_F(EditTest, OneTimeDateBeforeTodayGoesBackToTheKindMenu) {
    load(standard());
    const std::string before = file();
    io.keys.click(6, 60).press("O").type("3/1/96").press("Enter").snap("menu").press("Esc");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(io.bells, 2);
    // This text stands in the kind menu, so finding it shows that the menu is open again.
    EXPECT_NE(dump(snap("menu")).find("Annual (Permanent)"), std::string::npos);
    EXPECT_EQ(file(), before);
}

TEST_F(EditTest, OneTimeDateBeforeTodayIsRefusedAgainAtFiling) {
    load(standard());
    const std::string before = file();
    io.keys.click(6, 60).press("O").type("3/1/96").press("Enter");  // refused: the menu again
    // The click on WRITE comes without a new date typed. The refused 1 March is still held by the
    // reminder being edited, so the check at filing rejects it: two boxes of two bells each.
    io.keys.press("O").click(18, 70).snap("menu").press("Esc");     // WRITE from the date field
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(io.bells, 4);
    EXPECT_NE(dump(snap("menu")).find("Annual (Permanent)"), std::string::npos);
    EXPECT_EQ(file(), before);
}

TEST_F(EditTest, OneTimeDateFromTodayOnIsFiled) {
    load(standard());
    // 8 March is tomorrow, the first day after today. It is also before the 10th and after the
    // 7th, so Dentist keeps its place in the file.
    io.keys.click(6, 60).press("O").type("3/8/96").press("End");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    Rec d = dentist();
    d.kind = "OT";
    d.date = MAR8_96;
    EXPECT_EQ(file(), file_text({staff(), d, rent()}));
}

TEST_F(EditTest, MistypedDateKeepsTheOldOneAndReopensTheField) {
    load(standard());
    const std::string before = file();
    // End with a bad date does not file: the field opens again with the old date.
    io.keys.click(8, 15).type("13/45/96").press("End").snap("again").press("Esc");
    EXPECT_THROW(EDITREM(r, 3), RedrawMain);
    EXPECT_EQ(io.bells, 2);  // the date error box
    EXPECT_EQ(row_text(snap("again"), 8, 14, 8), "4/7/96  ");
    EXPECT_EQ(snap("again").cursor.row, 8);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(r.table[3].date, APR7_96);
}

// --- time ---------------------------------------------------------------------------------

TEST(EditScreen, TimeField) {
    // The warning of 15 minutes is part of the expected record in these cases, so clearing the
    // time must leave it alone.
    run_field_cases({
        {"cleared: no time, the warning stays",
         [](auto& k) {
             k.click(8, 62).press("Backspace Backspace Backspace Backspace Backspace Enter End");
         },
         [](Rec& e) {
             e.fraction = "0";
             e.timeText = "";
         }},
        {"refused times hold End and Esc; the old time is kept",
         [](auto& k) {
             // Three times are refused: 24:00, 25:00 and 0:00. After each the field stays open
             // even though End, Esc or Enter was pressed, and the WRITE click then files the old
             // 9:05A.
             k.click(8, 62).type("24:00").press("End").type("25:00").press("Esc");
             k.type("0:00").press("Enter").click(18, 70);
         },
         [](Rec&) {}, 51, 8},
        {"minutes run over, P honoured", [](auto& k) { k.click(8, 62).type("9:75P").press("End"); },
         [](Rec& e) {
             // 9 in the evening plus 75 minutes is 22:15, and 22.25/24 is .9270833.
             e.fraction = ".9270833";
             e.timeText = "10:15P";
         }},
    });
}

TEST_F(EditTest, TimeRefusalsAreReported) {
    load(standard());
    io.keys.click(8, 62).type("24:00").press("End").type("25:00").press("Esc").click(22, 70);
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    // Two refusals with two bells each. The click on ABORT adds none.
    EXPECT_EQ(io.bells, 4);
}

TEST_F(EditTest, TwelveThirtyPmIsKeptUnchanged) {
    // 12:30P is 12.5/24, .5208333: the P must not add twelve hours to a 12. Enter reads the shown
    // text and writes it back, so a wrong conversion would change the file.
    Rec lunch{MAR10_96, ".5208333", "12:30P", 0, "WK", "ON", "Lunch", "", ""};
    load({staff(), lunch});
    const std::string before = file();
    io.keys.click(8, 62).press("Enter End");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(file(), before);
}

TEST_F(EditTest, LeavingTheTimeRewritesItInTheConfiguredFormat) {
    r.cfg.TIMEFMT = 24;
    load(standard());
    // Nothing is typed. Leaving the field is enough to turn 9:05A into 09:05, while the fraction,
    // and so the time itself, stays the same.
    io.keys.click(8, 62).press("Enter").snap("note1").press("End");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(row_text(snap("note1"), 8, 61, 7), " 09:05 ");
    Rec d = dentist();
    d.timeText = "09:05";
    EXPECT_EQ(file(), file_text({staff(), d, rent()}));
}

// --- notes --------------------------------------------------------------------------------

constexpr const char* CLEAR10 =
    "Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace "
    "Backspace";

TEST(EditScreen, ClearingNote2TakesTheMarkerOffWhenNote2IsLeftByAKey) {
    // The marker depends on note 2 alone: note 3 still holds "Floor 2", yet the " *" goes from
    // note 1.
    auto cleared = [](Rec& e) {
        e.note1 = "Dentist";
        e.note2 = "";
    };
    run_field_cases({
        {"End", [](auto& k) { k.click(12, 30).press(CLEAR10).press("End"); }, cleared},
        {"Down", [](auto& k) { k.click(12, 30).press(CLEAR10).press("Down End"); }, cleared},
        {"Up", [](auto& k) { k.click(12, 30).press(CLEAR10).press("Up Enter End"); }, cleared},
        {"Enter then WRITE",
         [](auto& k) { k.click(12, 30).press(CLEAR10).press("Enter").click(18, 70); }, cleared},
        // A click away from note 2 takes nothing over: note 1 and note 2 stay as they were.
        {"click on WRITE", [](auto& k) { k.click(12, 30).press(CLEAR10).click(18, 70); },
         [](Rec&) {}},
        {"click on note 1",
         [](auto& k) { k.click(12, 30).press(CLEAR10).click(10, 30).press("End"); }, [](Rec&) {}},
    });
}

// An emptied note 1 gets no marker from a note 2 left by a key: the marker alone is no note,
// so filing still asks for one, and the note typed then carries the marker.
TEST_F(EditTest, EmptiedNote1StaysRequiredWhenNote2IsLeftByAKey) {
    load(standard());
    // CLEAR10 holds eleven Backspaces, more than the seven letters of "Dentist"; the extra ones
    // find an empty field and do nothing. The two Downs then leave note 1 and note 2, which is
    // where the marker would be put back.
    io.keys.click(10, 30).press(CLEAR10).press("Down Down").snap("left");
    io.keys.press("End").snap("asked").type("Doctor").press("End");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(row_text(snap("left"), 10, 25, 4), "    ");
    const auto& asked = snap("asked");
    EXPECT_EQ(asked.cursor.row, 10);
    EXPECT_EQ(asked.cursor.col, 26);
    Rec d = dentist();
    d.note1 = "Doctor *";
    EXPECT_EQ(file(), file_text({staff(), d, rent()}));
}

TEST_F(EditTest, EscInNote2AfterClearingItFilesNothing) {
    load(standard());
    const std::string before = file();
    // Esc is also a key, but it abandons the screen, so the marker rule for leaving note 2 must
    // not reach the table or the file.
    io.keys.click(12, 30).press(CLEAR10).press("Esc");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(r.table[2].note1, "Dentist *");
}

TEST_F(EditTest, TypingANote2PutsTheMarkerOnNote1) {
    load(standard());
    // Staff meeting has no note 2 and no marker. Enter leaves note 2 and puts the marker on the
    // screen at once, before anything is filed.
    io.keys.click(12, 30).type("Room 4").press("Enter").snap("shown").press("End");
    EXPECT_THROW(EDITREM(r, 1), RedrawMain);
    EXPECT_EQ(row_text(snap("shown"), 10, 26, 16), "Staff meeting * ");
    Rec s = staff();
    s.note1 = "Staff meeting *";
    s.note2 = "Room 4";
    EXPECT_EQ(file(), file_text({s, dentist(), rent()}));
}

TEST(EditScreen, EditingNote1NeverLosesALetterOrTheMarker) {
    // The field holds the note without its " *", and the marker is added again afterwards. With
    // the cursor behind "Dentist", two Lefts put it before "st", so x gives "Dentixst".
    run_field_cases({
        {"backspace", [](auto& k) { k.click(10, 30).press("Backspace Enter End"); },
         [](Rec& e) { e.note1 = "Dentis *"; }},
        {"enter first", [](auto& k) { k.click(10, 30).press("Enter End"); }, [](Rec&) {}},
        {"insert", [](auto& k) { k.click(10, 30).press("Left Left x End"); },
         [](Rec& e) { e.note1 = "Dentixst *"; }},
    });
    // A full note 1 of 40 letters with its marker.
    auto d = std::make_unique<Desk>();
    Rec full = dentist();
    // 42 characters as stored, but 40 in the field. One Backspace must take the last letter, not
    // the marker, leaving 39 letters and " *".
    full.note1 = std::string(40, 'a') + " *";
    d->load({full});
    d->io.keys.click(10, 30).press("Backspace End");
    EXPECT_THROW(EDITREM(d->r, 1), RedrawMain);
    full.note1 = std::string(39, 'a') + " *";
    EXPECT_EQ(d->file(), file_text({full}));
}

// --- warning and status ---------------------------------------------------------------------

TEST(EditScreen, WarningField) {
    // Whole minutes from 0 to 999 are taken. Other input is rounded, halves to the even number
    // (2.5 gives 2), or read up to the first character that does not fit, so 1e3 gives 1 and x
    // gives 0. A refused value leaves the field open for the next keys.
    run_field_cases({
        {"1000 refused, then 30", [](auto& k) { k.click(16, 40).press("1 0 0 0 Enter 3 0 End"); },
         [](Rec& e) { e.warn = 30; }},
        {"negative refused, then 7.6 rounds to 8",
         [](auto& k) { k.click(16, 40).press("- 5 End 7 . 6 End"); }, [](Rec& e) { e.warn = 8; }},
        {"2.5 rounds to the even 2", [](auto& k) { k.click(16, 40).press("2 . 5 End"); },
         [](Rec& e) { e.warn = 2; }},
        {"no exponent: 1e3 is 1", [](auto& k) { k.click(16, 40).press("1 e 3 End"); },
         [](Rec& e) { e.warn = 1; }},
        {"not a number is 0", [](auto& k) { k.click(16, 40).press("x End"); },
         [](Rec& e) { e.warn = 0; }},
        {"999 fits", [](auto& k) { k.click(16, 40).press("9 9 9 Down Enter"); },
         [](Rec& e) { e.warn = 999; }},
    });
}

TEST_F(EditTest, WarningRefusalIsReportedAndTheFieldOpensAgain) {
    load(standard());
    io.keys.click(16, 40).press("1 0 0 0 Enter").snap("again").press("Esc");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(io.bells, 2);
    EXPECT_EQ(snap("again").cursor.row, 16);
    EXPECT_EQ(r.BOXREGION.top, 6);  // the screen's region again, not the box's
}

TEST(EditScreen, PastOccurrenceCopyEditsItsWarningWithoutTheMark) {
    // Such a copy carries 1000 on top of its warning: 1015 is shown as 15, and a typed 20 is filed
    // as 1020. This is also why 1000 cannot be typed as a warning. The first case files without a
    // change and must keep the 1015.
    for (const auto& [keys, warn] :
         {std::pair<std::string, int>{"Enter Enter", 1015}, {"2 0 End", 1020}}) {
        auto d = std::make_unique<Desk>();
        Rec copy = dentist();
        copy.warn = 1015;
        d->load({copy});
        d->io.keys.snap("open").click(16, 40).press(keys);
        EXPECT_THROW(EDITREM(d->r, 1), RedrawMain);
        EXPECT_EQ(row_text(d->io.snapshot("open")->cells, 16, 32, 5), " 15  ");
        copy.warn = warn;
        EXPECT_EQ(d->file(), file_text({copy})) << keys;
    }
}

TEST(EditScreen, StatusToggles) {
    // Right switches between ON and TD, so pressing it twice restores the old status. Enter and
    // Down both leave the last field and file; a, Left and Home do nothing.
    run_field_cases({
        {"once", [](auto& k) { k.click(18, 30).press("Right Enter"); },
         [](Rec& e) { e.status = "TD"; }},
        {"twice", [](auto& k) { k.click(18, 30).press("Right Right Enter"); }, [](Rec&) {}},
        {"other keys stay", [](auto& k) { k.click(18, 30).press("a Left Home Right Down"); },
         [](Rec& e) { e.status = "TD"; }},
    });
}

TEST_F(EditTest, StatusFieldShowsItsHintAndTheToggledText) {
    load(standard());
    // The snapshot is taken while the field is still open, as the hint on row 19 belongs to the
    // open status field. Esc then ends the screen without filing the toggled status.
    io.keys.click(18, 30).press("Right").snap("td").press("Esc");
    EXPECT_THROW(EDITREM(r, 2), RedrawMain);
    EXPECT_EQ(row_text(snap("td"), 19, 20, 30), "Press <Right-Arrow> to Toggle-");
    EXPECT_EQ(row_text(snap("td"), 18, 25, 22), " Temporarily Deleted  ");
}

}  // namespace
