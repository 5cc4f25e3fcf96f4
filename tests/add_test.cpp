// The add-reminder dialogue: the entry screen, each step with its refusals, the Up chain,
// Esc anywhere, filing into the reminder file and the next reminder after it.
#include "editing/add.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/run.h"
#include "core/store.h"
#include "platform/cells.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/box_platforms.h"
#include "tests/support/reminders.h"
#include "tests/support/screen_text.h"

namespace memora {
namespace {

using platform::Cells;
using platform::script::KeyScript;
using platform::script::ScriptPlatform;
using testing::attr_at;
using testing::attr_of;
using testing::BoxRecorder;
using testing::remind;
using testing::row_text;
using testing::TEST_DAY;
using testing::THU_7_MAR_96;

// Box texts are compared whole and in order with io.boxes, so these must match the dialogue's
// wording to the letter. The 600 in the last one is plain text and does not follow MAXSLOTS.
const std::string EXPIRED = "Date for this One Time Reminder has expired!";
const std::string DATE_ERROR = "Date Error!";
const std::string NOTE_REQUIRED = "This Reminder Note is Required!";
const std::string WARNING_RANGE = "Warning Time must be 0 to 999 Minutes!";
const std::string TABLE_FULL = "The Reminder File is Full (600 Reminders)!";

// Day serials used below; today is THU_7_MAR_96.
constexpr double MAR_5_96 = 35128, MAR_8_96 = 35131, MAR_29_96 = 35152, APR_5_96 = 35159,
                 DEC_25_96 = 35423, MAR_5_97 = 35493;

// Builds the expected file with the program's own formatter, so a test that uses it checks which
// reminders were filed and in what order, not the layout of the file. Slots count from 1, hence
// the i + 1.
std::string file_of(const std::vector<Reminder>& rems) {
    auto table = std::make_unique<ReminderTable>();
    for (std::size_t i = 0; i < rems.size(); ++i) (*table)[i + 1] = rems[i];
    return format_reminder_file(*table, static_cast<int>(rems.size()));
}

// A key script in one line: key names and single characters are pressed, "#label" takes
// a snapshot, and any other word is typed character by character.
void script(KeyScript& keys, const std::string& line) {
    // Words are split at white space, so a script cannot type a space; that is why notes here are
    // single words such as CallBob.
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word.size() > 1 && word[0] == '#') {
            keys.snap(word.substr(1));
            continue;
        }
        // The call to named is made for its exception alone: a word that is no key name, such as
        // 3/7/96, throws and is typed instead. A note that happens to spell a key name would be
        // pressed as that key.
        try {
            KeyScript::named(word);
            keys.press(word);
        } catch (const std::invalid_argument&) {
            keys.type(word);
        }
    }
}

// Google Test makes a new fixture for each test, so the disk, the keys and the boxes start fresh.
// Tests that loop over cases build their own recorder and run inside the loop for the same reason.
class AddDialogue : public ::testing::Test {
  protected:
    // Declared before r, which is built on it and so must be constructed after it and destroyed
    // before it.
    BoxRecorder io;
    memora::Run r{io};

    // The clock and the file are in place before SETTODAY and LOADREMS run. Without an argument
    // the reminder file exists but is empty.
    void start(const std::string& file = "") {
        io.clock.set(TEST_DAY, 10 * 3600);
        io.disk.put("Personal.Dat", file);
        SETTODAY(r);
        LOADREMS(r);
    }
    // Runs the dialogue on the script; every script ends with a way out.
    void add(const std::string& keys) {
        // ADDREM is left by the RedrawMain exception, not by a return. Keys left over mean that
        // the dialogue ended sooner than the script expected, which the exception alone would not
        // show.
        script(io.keys, keys);
        EXPECT_THROW(ADDREM(r), RedrawMain);
        EXPECT_TRUE(io.keys.empty()) << keys << ": keys left over";
    }
    std::string file() { return io.disk.get("Personal.Dat"); }
    const Cells& shot(const std::string& label) {
        // A label that was never reached throws, so the test fails with its name instead of
        // following a null pointer.
        const auto* s = io.snapshot(label);
        if (!s) throw std::runtime_error("no snapshot " + label);
        return s->cells;
    }
};

TEST_F(AddDialogue, DrawsTheEntryScreenAndTheOneTimeTexts) {
    start();
    // Set to something other than 0 so that the check at the end proves the dialogue resets it.
    r.list.PAGESTART = 20;
    add("O #date Esc");
    const Cells& s = shot("date");
    // The double frame in light cyan on blue.
    const auto frame = attr_of(11, 1);
    // The frame's corners are at rows 2 and 24, columns 2 and 79; its sides are sampled next to
    // the corners and down the edges.
    EXPECT_EQ(s.at(2, 2).ch, 201);
    EXPECT_EQ(s.at(2, 3).ch, 205);
    EXPECT_EQ(s.at(2, 78).ch, 205);
    EXPECT_EQ(s.at(2, 79).ch, 187);
    EXPECT_EQ(s.at(3, 2).ch, 186);
    EXPECT_EQ(s.at(23, 79).ch, 186);
    EXPECT_EQ(s.at(24, 2).ch, 200);
    EXPECT_EQ(s.at(24, 79).ch, 188);
    // A row near the top, one in the middle and one near the bottom: the columns just inside the
    // frame are blank but keep the frame's colours.
    for (int row : {3, 13, 23}) {
        EXPECT_EQ(s.at(row, 3).ch, ' ');
        EXPECT_EQ(s.at(row, 3).attr, frame);
        EXPECT_EQ(s.at(row, 78).attr, frame);
        EXPECT_EQ(s.at(row, 2).attr, frame);
    }
    EXPECT_EQ(s.at(2, 40).attr, frame);
    // Texts in the normal colours (black on cyan by default).
    EXPECT_EQ(row_text(s, 4, 30, 23), " Reminder Entry Screen ");
    EXPECT_EQ(row_text(s, 6, 5, 19), " Record Number-   1");
    EXPECT_EQ(row_text(s, 6, 48, 24), "Reminder Type-  One Time");
    EXPECT_EQ(row_text(s, 7, 5, 59), "This One Time Reminder will be erased when the Posting Date");
    EXPECT_EQ(row_text(s, 8, 5, 18), "has been passed!- ");
    // The prompt's 36 characters run from column 8 to column 43, and the last of them is already
    // the first cell of the input field, where the cursor is expected below. The field is checked
    // for 35 cells, columns 43 to 77, just short of the frame's inner margin at 78.
    EXPECT_EQ(row_text(s, 9, 8, 36), " Please Enter the date (mm/dy/yr)-  ");
    EXPECT_EQ(row_text(s, 9, 43, 35), std::string(35, ' '));
    EXPECT_EQ(s.at(4, 30).attr, attr_of(0, 3));
    EXPECT_EQ(s.at(9, 43).attr, attr_of(0, 3));
    EXPECT_EQ(s.at(12, 40).attr, attr_of(0, 3));
    EXPECT_TRUE(s.cursor.visible);
    EXPECT_EQ(s.cursor.row, 9);
    EXPECT_EQ(s.cursor.col, 43);
    EXPECT_EQ(r.SCRNMODE, "AR");
    EXPECT_EQ(r.list.PAGESTART, 0);
    EXPECT_EQ(file(), "");
}

TEST_F(AddDialogue, ShowsEachKindsHeadingAndExplanation) {
    struct Case {
        const char* keys;
        // The last-weekday heading is 38 characters long. From column 48 it would run to column
        // 85, through the frame at 79; from column 39 it ends at 76.
        int col;
        const char* heading;
        const char* line7;
        const char* line8;
    };
    const Case cases[] = {
        {"A", 48, "Reminder Type-  Annual",
         "This reminder will be posted on this date every year until", "it is deleted!-"},
        {"M", 48, "Reminder Type-  Monthly",
         "This reminder will be posted on this approximate date each",
         "month until it is deleted!-"},
        {"B", 48, "Reminder Type-  BiWeekly",
         "This reminder will be posted on the same day every other", "week until it is deleted!-"},
        {"W", 48, "Reminder Type-  Weekly",
         "This reminder will be posted on the same day each week until", "it is deleted!-"},
        {"L 4", 39, "Reminder Type- Last Wednesday of Month",
         "This reminder will be posted on the last Wednesday of each month",
         "until it is deleted-"},
    };
    // In the last case L opens a second menu, the weekdays, where 4 picks Wednesday; the other
    // kinds need one key.
    for (const Case& c : cases) {
        BoxRecorder box;
        box.clock.set(TEST_DAY, 10 * 3600);
        box.disk.put("Personal.Dat", "");
        memora::Run run{box};
        SETTODAY(run);
        LOADREMS(run);
        script(box.keys, std::string(c.keys) + " #shown Esc");
        EXPECT_THROW(ADDREM(run), RedrawMain);
        const Cells& s = box.snapshot("shown")->cells;
        const std::string heading = c.heading, line7 = c.line7, line8 = c.line8;
        EXPECT_EQ(row_text(s, 6, c.col, static_cast<int>(heading.size())), heading);
        EXPECT_EQ(row_text(s, 7, 5, static_cast<int>(line7.size())), line7);
        EXPECT_EQ(row_text(s, 8, 5, static_cast<int>(line8.size())), line8);
    }
}

TEST_F(AddDialogue, OneTimeTodayIsFiledAfterYesterdayIsRefused) {
    start();
    // End files the reminder and the dialogue starts over at the kind menu, so a script that files
    // something still needs the last Esc to get out. The Enter after the second date confirms it,
    // and the one after #time leaves the time empty.
    add("O 3/6/96 Enter #again 3/7/96 Enter #time Enter #note Dentist End Esc");
    EXPECT_EQ(io.boxes, std::vector<std::string>{EXPIRED});
    // The prompt is asked again with an empty field.
    EXPECT_EQ(row_text(shot("again"), 9, 9, 69),
              "Please Enter the date (mm/dy/yr)- " + std::string(35, ' '));
    EXPECT_EQ(row_text(shot("time"), 9, 55, 15), "Thu-Mar 7, 1996");
    EXPECT_EQ(row_text(shot("time"), 11, 12, 55),
              "Enter a time if Needed <hh:mm>-Else <Enter>       A/P  ");
    // No time: no warning question.
    EXPECT_EQ(row_text(shot("note"), 12, 4, 74), std::string(74, ' '));
    EXPECT_EQ(row_text(shot("note"), 14, 13, 55),
              "Enter a reminder line <Maximum length is 40 Characters>");
    EXPECT_EQ(attr_at(shot("note"), 15, 18), attr_of(15, 0));
    // Spelt out byte for byte, unlike the other tests' expectations, so that a change of the file
    // layout cannot hide behind file_of, which would change along with it.
    EXPECT_EQ(file(), " 35131 \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\nDentist\r\n\r\n\r\n");
}

TEST_F(AddDialogue, EmptyDateIsADateErrorAndThePromptComesBack) {
    start();
    // The first Enter submits the empty date field. Of the two after 3/7/96, one confirms the date
    // and the other skips the time, and with no time there is no warning to answer.
    add("O Enter #again 3/7/96 Enter Enter Dentist End Esc");
    EXPECT_EQ(io.boxes, std::vector<std::string>{DATE_ERROR});
    EXPECT_EQ(row_text(shot("again"), 9, 9, 34), "Please Enter the date (mm/dy/yr)- ");
    EXPECT_EQ(file(), file_of({remind(THU_7_MAR_96).note("Dentist")}));
}

TEST_F(AddDialogue, EuropeanOrderIsTypedAndShownDayFirst) {
    start();
    // The one setting governs both directions: 25.12.96 is accepted as typed, and the date is
    // shown back with the day before the month.
    r.cfg.DATEFMT = 1;
    add("A 25.12.96 Enter #time Enter Xmas End Esc");
    EXPECT_EQ(io.boxes, std::vector<std::string>{});
    EXPECT_EQ(row_text(shot("time"), 9, 55, 16), "Wed-25 Dec, 1996");
    EXPECT_EQ(file(), file_of({remind(DEC_25_96).kind("YR").note("Xmas")}));
}

TEST_F(AddDialogue, UsOrderRefusesTheEuropeanForm) {
    start();
    // The same text as in the European test, now under the default order: one box, and then the
    // month-first form goes through. Esc at the time prompt leaves the file empty.
    add("A 25.12.96 Enter 12/25/96 Enter #time Esc");
    EXPECT_EQ(io.boxes, std::vector<std::string>{DATE_ERROR});
    EXPECT_EQ(row_text(shot("time"), 9, 55, 16), "Wed-Dec 25, 1996");
    EXPECT_EQ(file(), "");
}

TEST_F(AddDialogue, TimeAndWarningAreFiledAndTheWarningStartsAtZeroEachTime) {
    start();
    // Two reminders in one run of the dialogue. The second is given a time but just Enter at the
    // warning, so the 15 of the first would turn up in its record if the field were not cleared.
    add("O 3/7/96 Enter 9:30 Enter A Enter #warning 1 5 Enter CallBob End "
        "O 3/8/96 Enter 1:00 Enter P Enter #warning2 Enter Lunch End Esc");
    EXPECT_EQ(io.boxes, std::vector<std::string>{});
    EXPECT_EQ(row_text(shot("warning"), 12, 12, 55),
              "Enter 'Warning Time' in minutes or else <Enter>        ");
    EXPECT_EQ(row_text(shot("warning"), 11, 56, 11), "9:30  A/P A");
    EXPECT_EQ(row_text(shot("warning2"), 12, 63, 4), "    ");
    // Times are filed as minutes after midnight beside their text: 9:30 A is 9 * 60 + 30 = 570,
    // and 1:00 P is 13 * 60 = 780.
    EXPECT_EQ(file(), file_of({remind(THU_7_MAR_96).at(570, "9:30A").warn(15).note("CallBob"),
                               remind(MAR_8_96).at(780, "1:00P").note("Lunch")}));
}

TEST_F(AddDialogue, TwentyFourHourPromptAndText) {
    start();
    r.cfg.TIMEFMT = 24;
    // With the 24-hour clock no A or P is asked for, so the Enter after 13:30 leads straight to
    // the warning and the next one skips it. The time is filed as 13 * 60 + 30 = 810, its text
    // without a letter.
    add("O 3/7/96 Enter #time 13:30 Enter Enter Meeting End Esc");
    EXPECT_EQ(row_text(shot("time"), 11, 12, 55),
              "Enter a time if Needed <hh:mm>-Else <Enter>            ");
    EXPECT_EQ(file(), file_of({remind(THU_7_MAR_96).at(810, "13:30").note("Meeting")}));
}

TEST_F(AddDialogue, WarningOutsideZeroTo999IsAskedAgainAndEscAcceptsIt) {
    start();
    // 1000 and -5 fall just outside and below the range and bring one box each. Esc in the warning
    // field takes the 999 typed so far and goes on to the note, where elsewhere in the dialogue it
    // would give up the reminder.
    add("O 3/7/96 Enter 9:30 Enter A Enter 1 0 0 0 Enter - 5 Enter 9 9 9 Esc Call End Esc");
    EXPECT_EQ(io.boxes, (std::vector<std::string>{WARNING_RANGE, WARNING_RANGE}));
    EXPECT_EQ(file(), file_of({remind(THU_7_MAR_96).at(570, "9:30A").warn(999).note("Call")}));
}

TEST_F(AddDialogue, NoteOneIsRequired) {
    start();
    // End and Enter are both tried on the empty first note, one box each; neither files anything
    // nor moves on.
    add("O 3/7/96 Enter Enter End #note Enter Esc");
    EXPECT_EQ(io.boxes, (std::vector<std::string>{NOTE_REQUIRED, NOTE_REQUIRED}));
    EXPECT_EQ(row_text(shot("note"), 15, 18, 40), std::string(40, ' '));
    EXPECT_EQ(file(), "");
}

TEST_F(AddDialogue, MarkerExactlyWhenNoteTwoIsNotEmpty) {
    struct Case {
        const char* notes;  // keys from note 1 on
        // Note 1 as filed, with the space and star that tell of a second note.
        const char* note1;
        const char* note2;
        const char* note3;
    };
    // Going up empties the field that is reached, so its old text must be typed again to be kept.
    // In the fourth case Up from note 3 lands on an empty note 2; one Enter passes it, the next
    // files with note 3 empty too, and Gamma is gone. The last case shows that a third note alone
    // brings no marker.
    const Case cases[] = {
        {"Alpha Enter Beta Enter Gamma Enter", "Alpha *", "Beta", "Gamma"},
        {"Alpha Enter Beta End", "Alpha *", "Beta", ""},
        // Up from note 2: note 1 and note 2 are typed again; one marker.
        {"Alpha Enter Beta Up Gamma Enter Delta End", "Gamma *", "Delta", ""},
        // Up from note 3 and note 2 left empty: the marker goes.
        {"Alpha Enter Beta Enter Gamma Up Enter Enter", "Alpha", "", ""},
        {"Alpha Enter Beta Enter Gamma Up Beta2 End", "Alpha *", "Beta2", ""},
        // Note 2 given up by going back to note 1: it is not filed behind the user's back.
        {"Alpha Enter Beta Up Gamma End", "Gamma", "", ""},
        {"Alpha Enter Enter Gamma Enter", "Alpha", "", "Gamma"},
    };
    for (const Case& c : cases) {
        BoxRecorder box;
        box.clock.set(TEST_DAY, 10 * 3600);
        box.disk.put("Personal.Dat", "");
        memora::Run run{box};
        SETTODAY(run);
        LOADREMS(run);
        // The shared start picks a one-time reminder for today and skips the time, which puts the
        // case's keys at note 1. Enter on note 3 files just as End does, and the Esc then leaves
        // the kind menu.
        script(box.keys, std::string("O 3/7/96 Enter Enter ") + c.notes + " Esc");
        EXPECT_THROW(ADDREM(run), RedrawMain) << c.notes;
        EXPECT_EQ(box.disk.get("Personal.Dat"),
                  file_of({remind(THU_7_MAR_96).note(c.note1, c.note2, c.note3)}))
            << c.notes;
    }
}

TEST_F(AddDialogue, DetailLinesAndTheirFields) {
    start();
    add("O 3/7/96 Enter Enter Alpha Enter #note2 Beta Enter #note3 Esc");
    const Cells& s = shot("note2");
    EXPECT_EQ(row_text(s, 17, 8, 56), "You may enter 2 more 44 character lines with more detail");
    EXPECT_EQ(row_text(s, 18, 18, 37), "or press <End> to file this reminder-");
    // The detail fields are 44 characters wide from column 18, so column 61 (18 + 44 - 1) is the
    // last cell of the lower one. The cell to the left of the upper one, column 17, has the
    // field's colours as well.
    EXPECT_EQ(s.at(20, 17).attr, attr_of(15, 0));
    EXPECT_EQ(s.at(21, 61).attr, attr_of(15, 0));
    EXPECT_EQ(s.cursor.row, 20);
    EXPECT_EQ(s.cursor.col, 18);
    EXPECT_EQ(shot("note3").cursor.row, 21);
    EXPECT_EQ(shot("note3").cursor.col, 18);
    EXPECT_EQ(file(), "");
}

TEST_F(AddDialogue, UpWalksBackToTheDateAndEachFieldStartsEmpty) {
    start();
    // A time with a warning, then back from note 1 to the time, which is now left empty:
    // no time and no warning are filed. Then back to the date, which is typed anew.
    add("O 3/7/96 Enter 9:30 Enter A Enter 1 5 Enter Up #time Up #date 3/8/96 Enter Enter "
        "Later End Esc");
    // Up from note 1 passes over the warning and stops at the time, with both fields blanked on
    // the screen. If the old 9:30 or 15 stayed behind in the record, the comparison of the file
    // below would show it.
    EXPECT_EQ(row_text(shot("time"), 11, 56, 6), "      ");
    EXPECT_EQ(row_text(shot("time"), 12, 63, 4), "    ");
    EXPECT_EQ(row_text(shot("date"), 9, 43, 8), "        ");
    EXPECT_EQ(file(), file_of({remind(MAR_8_96).note("Later")}));
}

TEST_F(AddDialogue, LastWeekdayKindHasItsDateComputedAndUpLetsOneBeTyped) {
    start();
    // The kind goes straight to the time prompt with its date worked out, and Up from there opens
    // the date prompt that was passed over. 4/5/96 is the first Friday of April, not its last, and
    // is taken as typed.
    add("L 6 #computed Up #prompt 4/5/96 Enter #typed Enter Rent End Esc");
    const Cells& s = shot("computed");
    EXPECT_EQ(row_text(s, 6, 39, 35), "Reminder Type- Last Friday of Month");
    EXPECT_EQ(row_text(s, 7, 5, 61),
              "This reminder will be posted on the last Friday of each month");
    EXPECT_EQ(row_text(s, 8, 5, 20), "until it is deleted-");
    // The text before the date is 46 characters long from column 9, so the date starts at column
    // 55, the same place where a typed date is shown.
    EXPECT_EQ(row_text(s, 9, 9, 62),
              "The Current Date for this Reminder will be -  Fri-Mar 29, 1996");
    EXPECT_EQ(row_text(shot("prompt"), 9, 9, 69),
              "Please Enter the date (mm/dy/yr)- " + std::string(35, ' '));
    EXPECT_EQ(row_text(shot("typed"), 9, 55, 15), "Fri-Apr 5, 1996");
    EXPECT_EQ(io.boxes, std::vector<std::string>{});
    EXPECT_EQ(file(), file_of({remind(APR_5_96).kind("FR").note("Rent")}));
}

TEST_F(AddDialogue, LastWeekdayKindFiledWithItsComputedDate) {
    start();
    // The Enter after the weekday skips the time: no date is asked for. Fridays in March 1996 fall
    // on 8, 15, 22 and 29, so the 29th is filed.
    add("L 6 Enter Rent End Esc");
    EXPECT_EQ(file(), file_of({remind(MAR_29_96).kind("FR").note("Rent")}));
}

TEST_F(AddDialogue, EscAtEveryStepStoresNothing) {
    // One reminder is already there, so a lost or altered record would show as well as an added
    // one.
    const std::string before = file_of({remind(MAR_8_96).kind("WK").note("Gym")});
    const char* const scripts[] = {
        "Esc",                                           // kind menu
        "D",                                             // " Display"
        "L Esc",                                         // weekday menu
        "O Esc",                                         // date
        "O 3/7/96 Enter Esc",                            // time
        "O 3/7/96 Enter 9:30 Enter Esc",                 // A or P
        "O 3/7/96 Enter 9:30 Enter A Esc",               // after the letter
        "O 3/7/96 Enter Enter Esc",                      // note 1
        "O 3/7/96 Enter Enter Alpha Enter Esc",          // note 2
        "O 3/7/96 Enter Enter Alpha Enter B Enter Esc",  // note 3
        "L 1 Enter Alpha Enter B Enter Esc",
    };
    // No box may appear either: giving up is not an error, even with notes already typed. D leaves
    // from the kind menu without an Esc.
    for (const char* keys : scripts) {
        BoxRecorder box;
        box.clock.set(TEST_DAY, 10 * 3600);
        box.disk.put("Personal.Dat", before);
        memora::Run run{box};
        SETTODAY(run);
        LOADREMS(run);
        script(box.keys, keys);
        EXPECT_THROW(ADDREM(run), RedrawMain) << keys;
        EXPECT_TRUE(box.keys.empty()) << keys;
        EXPECT_EQ(box.disk.get("Personal.Dat"), before) << keys;
        EXPECT_EQ(box.boxes, std::vector<std::string>{}) << keys;
    }
}

TEST_F(AddDialogue, FilingOffersTheNextReferenceNumber) {
    start(file_of({remind(MAR_8_96).kind("WK").note("Gym"), remind(APR_5_96).note("Taxes")}));
    add("O #first 3/7/96 Enter Enter Dentist End O #second Esc");
    // With two reminders on file the screen offers 3, and after one is filed, 4. The number is not
    // a lasting place: the reminder entered as 3 comes first in the file once it is sorted by
    // date.
    EXPECT_EQ(row_text(shot("first"), 6, 22, 3), " 3 ");
    EXPECT_EQ(row_text(shot("second"), 6, 22, 3), " 4 ");
    // Filed, sorted by date, and the screen drawn afresh for the next one.
    EXPECT_EQ(file(),
              file_of({remind(THU_7_MAR_96).note("Dentist"),
                       remind(MAR_8_96).kind("WK").note("Gym"), remind(APR_5_96).note("Taxes")}));
    EXPECT_EQ(row_text(shot("second"), 9, 9, 34), "Please Enter the date (mm/dy/yr)- ");
    // Seven cells, the length of Dentist: the note just filed must not show through on the new
    // screen.
    EXPECT_EQ(row_text(shot("second"), 15, 18, 7), "       ");
}

TEST_F(AddDialogue, AnnualDateTypedInThePastIsMovedOnByTheUpdatePass) {
    start();
    // A past date is refused for a one-time reminder but accepted for an annual one.
    add("A 3/5/96 Enter Enter Birthday End Esc");
    // The pass leaves two records: a copy on the old date, whose warning of 1000 is above the 999
    // that the dialogue lets a user enter, and the reminder itself, moved on a year with its
    // warning still 0.
    Reminder copy = remind(MAR_5_96).kind("YR").warn(1000).note("Birthday");
    EXPECT_EQ(file(), file_of({copy, remind(MAR_5_97).kind("YR").note("Birthday")}));
}

TEST_F(AddDialogue, FullTableIsRefusedBeforeTheEntryScreen) {
    std::vector<Reminder> all;
    for (int i = 0; i < MAXSLOTS; ++i) all.push_back(remind(MAR_8_96 + i).note("R"));
    const std::string before = file_of(all);
    start(before);
    // Stops the test here if the table is not full, since ADDREM would then ask for keys and the
    // script has none.
    ASSERT_EQ(r.RECCOUNT, MAXSLOTS);
    EXPECT_THROW(ADDREM(r), RedrawMain);  // no key was asked for
    EXPECT_EQ(io.boxes, std::vector<std::string>{TABLE_FULL});
    EXPECT_EQ(r.RECCOUNT, MAXSLOTS);
    EXPECT_EQ(file(), before);
}

TEST(FreeSlot, LowestEmptySlotElseOneMoreAndAlwaysEmptied) {
    ScriptPlatform io;
    memora::Run r{io};
    r.RECCOUNT = 3;
    // Four slots are filled though RECCOUNT says three, which leaves an old reminder just past the
    // end. Slot 2 is then made free by its date of 0, with a leftover note that must be wiped when
    // the slot is handed out.
    for (int i = 1; i <= 4; ++i) r.table[i] = remind(MAR_8_96 + i).note("N");
    r.table[2].date = 0;
    r.table[2].note2 = "old detail";
    EXPECT_EQ(FREESLOT(r), 2);
    // A gap was reused, so the count stays as it is; it grows when the slot after the last one is
    // taken, as below.
    EXPECT_EQ(r.RECCOUNT, 3);
    EXPECT_EQ(r.table[2], Reminder{});
    r.table[2] = remind(MAR_8_96).note("N");
    // Slot 4 still holds a reminder from an earlier, longer file: it is not carried over.
    EXPECT_EQ(FREESLOT(r), 4);
    EXPECT_EQ(r.RECCOUNT, 4);
    EXPECT_EQ(r.table[4], Reminder{});
    r.RECCOUNT = MAXSLOTS;
    for (int i = 1; i <= MAXSLOTS; ++i) r.table[i].date = MAR_8_96;
    // 0 can mean that no slot is free because slots count from 1.
    EXPECT_EQ(FREESLOT(r), 0);
    EXPECT_EQ(r.RECCOUNT, MAXSLOTS);
}

TEST(SetMoreMark, AddsOnceAndRemoves) {
    Reminder a = remind(MAR_8_96).note("Alpha", "Beta");
    // The second call must find the mark in place and not make it Alpha * *.
    set_more_mark(a);
    set_more_mark(a);
    EXPECT_EQ(a.note1, "Alpha *");
    a.note2.clear();
    set_more_mark(a);
    EXPECT_EQ(a.note1, "Alpha");
}

}  // namespace
}  // namespace memora
