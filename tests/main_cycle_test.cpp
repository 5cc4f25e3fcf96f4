// The main cycle: quitting, the main menu and its dispatch, help, selecting a reminder
// file, the general error trap and the new day while the screen waits.
#include "core/main_cycle.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/run.h"
#include "model/reminder.h"
#include "platform/cells.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "tests/main_screen_fixture.h"

namespace memora::testing {
namespace {

// Keeps the screen as it was when an information box started its three seconds.
struct BoxWatcher : ScriptPlatform {
    // Each entry is a copy of the screen taken before the wait, so front() is the first box shown
    // and size() is the number of pauses, which the tests read as the number of boxes.
    std::vector<platform::Cells> boxes;
    std::optional<int> pauseError;  // when set, the box's wait fails with this number
    // The screen is stored before anything can throw, so a box whose wait fails is recorded too.
    // With pauseError unset, the base class carries out the wait on the script's clock.
    void pause(double seconds) override {
        boxes.push_back(cells);
        // In the trap test this strikes while the box is still up, so the failure belongs to the
        // reporting of an error and not to the command that failed first.
        if (pauseError) throw RuntimeError{*pauseError};
        ScriptPlatform::pause(seconds);
    }
};

// Row 15 is read from column 14 over 53 columns, up to column 66, and the text may stand anywhere
// in that stretch. The title must be found on row 11 too, so the same words outside an information
// box do not count.
bool box_says(const platform::Cells& cells, const std::string& text) {
    return row_text(cells, 15, 14, 53).find(text) != std::string::npos &&
           dump(cells, 11, 11).find("-Information-") != std::string::npos;
}

// Only rows 2 and 24 are looked at, so the answer does not depend on the reminders. Tests that
// care about the list check its rows separately.
bool shows_main_screen(ScriptPlatform& io) {
    return dump(io, 2, 2).find("Current Reminder file>>") != std::string::npos &&
           dump(io, 24, 24).find("ALT(M) for Menu") != std::string::npos;
}

// ---- quitting ----------------------------------------------------------------------------

TEST(QuitProg, EscAndAltXOnTheMainScreenQuitAtOnce) {
    // Each key gets its own platform and Run, because the first pass leaves a blanked screen and a
    // used script behind.
    for (const char* key : {"Esc", "Alt-X"}) {
        SCOPED_TRACE(key);
        ScriptPlatform io;
        seed(io, daily(2));
        // The bytes are kept before the run and compared at the end. The reminders are for today
        // and tomorrow, so the start-up pass has nothing to update or erase in them.
        const std::string file = io.disk.get("Personal.Dat");
        // The five idle seconds after the key are meant to be left over. If the key did not quit,
        // the script would run out and ScriptExhausted would leave the try block in place of
        // EndProgram.
        io.keys.idle(0.3).press(key).idle(5);
        memora::Run r{io};
        try {
            run_memora(r);
            ADD_FAILURE() << "run_memora returned";
        } catch (const EndProgram& e) {
            // Zero marks an ordinary quit; the general trap's test further down expects a real
            // error number in the same field.
            EXPECT_EQ(e.error, 0);
        }
        // Quitting clears all 25 rows of 80 columns, so neither the frame nor the moving border
        // may remain.
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(row_text(io, row, 1, 80), std::string(80, ' '));
        EXPECT_EQ(attr_at(io, 12, 40), attr_of(14, 1));
        EXPECT_FALSE(io.mouse_shown());
        EXPECT_EQ(io.disk.get("Personal.Dat"), file);
    }
}

TEST(MainMenu, EscInsideTheMenuOnlyClosesIt) {
    ScriptPlatform io;
    seed(io, daily(2));
    // The steps are only queued here and play when the program waits for input. The snapshot
    // therefore falls between the two keys, while the menu is open.
    io.keys.idle(0.3).press("Alt-M").snap("menu").press("Esc").idle(0.5);
    memora::Run r{io};
    // The helper fails the test if the program ends by itself, which is how an Esc that quits from
    // inside the menu would show up.
    run_until_script_ends(r);
    EXPECT_NE(dump(io.snapshot("menu")->cells).find("Menu Exit"), std::string::npos);
    EXPECT_TRUE(shows_main_screen(io));
    EXPECT_EQ(dump(io).find("Menu Exit"), std::string::npos);
    EXPECT_EQ(row_text(io, 5, 30, 6), "Note 1");
}

TEST(MainMenu, MenuExitAndQuitEntries) {
    ScriptPlatform io;
    seed(io, daily(2));
    // The picture is taken before the second Alt-M, so it shows the screen that Menu Exit returned
    // to. One run then serves for both entries.
    io.keys.idle(0.3).press("Alt-M").type("m").idle(0.5).snap("after exit");
    io.keys.press("Alt-M").type("q").idle(1);
    memora::Run r{io};
    // EndProgram has to come from the Quit entry: with a second of script still queued, a run that
    // went on would end in ScriptExhausted.
    EXPECT_THROW(run_memora(r), EndProgram);
    const platform::Cells& after = io.snapshot("after exit")->cells;
    EXPECT_EQ(dump(after).find("Menu Exit"), std::string::npos);
    EXPECT_NE(dump(after, 2, 2).find("Current Reminder file>>"), std::string::npos);
    EXPECT_EQ(attr_at(io, 12, 40), attr_of(14, 1));
}

TEST(MainDispatch, EveryWayOutOfTheDispatchReentersTheCycle) {
    ScriptPlatform io;
    memora::Run r{io};
    // MENUCHOICE is set by hand, so the dispatch is tried without the menu. Both choices leave by
    // an exception and not by returning: 11 asks for a redraw and 10 ends the program.
    r.MENUCHOICE = 11;
    EXPECT_THROW(MAINDISPATCH(r), RedrawMain);
    r.MENUCHOICE = 10;
    EXPECT_THROW(MAINDISPATCH(r), EndProgram);
}

// ---- the key wait ------------------------------------------------------------------------

TEST(MainKeys, TheUsersNextKeyOrClickLetsSavesGoOnAgain) {
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "key");
        ScriptPlatform io;
        memora::Run r{io};
        // MAINKEYS is called without the redraw that normally comes first, so the shown day is set
        // to the clock's day here. This keeps a change of day out of the test.
        r.list.shownDate = io.date();  // the day a redraw drew the screen for
        // The flag is raised by hand to stand for a hold on saving that began earlier; the input
        // below has to lift it.
        r.store.holdSaves = true;
        io.keys.idle(0.3).snap("still held");
        if (click) {
            // List lines stand on the odd rows 5 to 23, so row 6 belongs to no reminder.
            io.keys.click(6, 40);  // a separator: nothing else happens
        } else {
            io.keys.type("z");  // a key the main screen ignores
        }
        io.keys.idle(0.3);
        // Running out of script shows that the wait went on after the input. Neither the click nor
        // the key may leave it by a redraw or by ending the program.
        EXPECT_THROW(MAINKEYS(r), ScriptExhausted);
        EXPECT_FALSE(r.store.holdSaves);
    }
}

TEST(MainKeys, PreparesTheTopLineAndTheShadesWhenTheWaitStarts) {
    ScriptPlatform io;
    memora::Run r{io};
    r.list.shownDate = io.date();
    // 65, 66 and 67 are no shades, so finding 176 in the corner later proves that the wait put the
    // starting order back before it drew.
    r.list.BORDERCHARS = {65, 66, 67};
    // Column 21 is the gap between the border, which ends at column 20, and the date, which begins
    // at 22. The planted letter shows whether that cell is really written.
    io.cells.at(1, 21).ch = 'X';
    // Shorter than the tenth of a second one step waits, so the script ends within the first step.
    // A second step would already have moved the border on and put 178 in the corner.
    io.keys.idle(0.05);
    EXPECT_THROW(MAINKEYS(r), ScriptExhausted);
    EXPECT_EQ(char_at(io, 1, 21), ' ');
    EXPECT_EQ(attr_at(io, 1, 21), attr_of(11, 1));
    EXPECT_EQ(char_at(io, 1, 1), 176);  // the first step drew the first order
}

// ---- help --------------------------------------------------------------------------------

TEST(HelpScreen, ShowsItsTextsAndAnyKeyReturnsToTheMainScreen) {
    ScriptPlatform io;
    seed(io, daily(2));
    // The clock starts at 09:59:59.5. After 0.2 seconds Alt-H opens the help, and a second later
    // it is 10:00:00.7, so the snapshot can read 10:00:00 only if the clock is redrawn while the
    // help waits for a key.
    io.clock.set(TEST_DAY, 9 * 3600 + 59 * 60 + 59.5);
    io.keys.idle(0.2).press("Alt-H").idle(1).snap("help").type("x").idle(0.3);
    memora::Run r{io};
    run_until_script_ends(r);
    const platform::Cells& h = io.snapshot("help")->cells;
    // Row and column count from 1, and fg is the text colour; the background is 0 for every line
    // in the table.
    struct Line {
        int row, col;
        std::string text;
        int fg;
    };
    const std::vector<Line> lines = {
        {4, 7, "One Time reminders are deleted after their date!", 11},
        {6, 7, "Annual reminders are updated by one year after their date.", 11},
        {8, 7, "Monthly reminders are updated to the same week day in the next", 11},
        {9, 7, "month. (ie First Monday in March to the first Monday in April).", 11},
        {11, 7, "Weekly reminders are updated to the same day in the following week.", 11},
        {13, 7, "Temporarily deleted reminders are updated after their date and are", 11},
        {14, 7, "reinserted in the reminder list.", 11},
        {16, 7, "If the current date in your computer is in error, it must be", 14},
        {17, 7, " corrected before Memora can run properly.  If the date is  ", 14},
        {18, 11, "not correct, your reminder files will be corrupted!", 14},
        {21, 50, " Press any Key to Continue-", 11},
        {24, 51, " Memora-Version 4.2 ", 10},
    };
    for (const Line& l : lines) {
        // The length comes from the expected text, so the leading and trailing blanks in the table
        // are compared too. The colour is checked at the first cell of each line only.
        EXPECT_EQ(row_text(h, l.row, l.col, static_cast<int>(l.text.size())), l.text) << l.row;
        EXPECT_EQ(attr_at(h, l.row, l.col), attr_of(l.fg, 0)) << l.row;
    }
    EXPECT_NE(dump(h, 2, 2).find("- Memora -"), std::string::npos);
    // The clock runs on meanwhile, in yellow on red.
    EXPECT_EQ(row_text(h, 1, 52, 8), "10:00:00");
    EXPECT_EQ(attr_at(h, 1, 52), attr_of(14, 4));
    EXPECT_TRUE(shows_main_screen(io));
    EXPECT_EQ(dump(io).find("Press any Key"), std::string::npos);
}

// ---- selecting a reminder file -----------------------------------------------------------

TEST(SelectFile, SwitchesFilesRewritesTheRecordAndTheNextStartOpensIt) {
    ScriptPlatform io;
    seed(io, daily(2));
    // Business gets one reminder where Personal has two, so a line left over from the old list
    // would show on row 7.
    io.disk.put("Business.Dat", reminder_file({remind(THU_7_MAR_96 + 2).note("Board meeting")}));
    const std::string personal = io.disk.get("Personal.Dat");
    // After Alt-M, "s" opens the choice of files and "b" takes Business.
    io.keys.idle(0.3).press("Alt-M").type("s").type("b").idle(0.5);
    {
        // The inner block destroys this Run before the next start, so what the second run knows
        // about the chosen file must come from the disk.
        memora::Run r{io};
        run_until_script_ends(r);
        EXPECT_EQ(r.active.name, "Business.Dat");
    }
    EXPECT_NE(dump(io, 2, 2).find("Current Reminder file>>  Business "), std::string::npos);
    EXPECT_EQ(row_text(io, 5, 30, 13), "Board meeting");
    EXPECT_EQ(row_text(io, 7, 30, 6), "      ");
    // The record is two lines, the file's name and then its number with a blank on either side.
    // Business has 1 here, and Demo has 3 in the test of the new start box.
    EXPECT_EQ(io.disk.get("ActFile.Dat"), "Business.Dat\r\n 1 \r\n");
    // Switching away must leave the old file's bytes as they were.
    EXPECT_EQ(io.disk.get("Personal.Dat"), personal);

    // The first run used up the script, so the second start needs input of its own.
    io.keys.idle(0.3);
    memora::Run again{io};
    run_until_script_ends(again);
    // A new Run has no memory of the choice, so this title can only stem from ActFile.Dat.
    EXPECT_EQ(again.active.title, "Business");
    EXPECT_EQ(row_text(io, 5, 30, 13), "Board meeting");
}

TEST(SelectFile, AMissingFileIsReportedAndEscInTheNewStartBoxLosesNothing) {
    BoxWatcher io;
    seed(io, daily(2));
    const std::string personal = io.disk.get("Personal.Dat");
    io.keys.idle(0.3).press("Alt-M").type("s").type("m").snap("new start").press("Esc");
    // Spare script, so that the end of the program is the work of Esc and not of an empty script.
    io.keys.idle(1);
    memora::Run r{io};
    EXPECT_THROW(run_memora(r), EndProgram);
    // The assertion stops the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(io.boxes.empty());
    EXPECT_TRUE(box_says(io.boxes.front(), " FILE NOT FOUND "));
    const platform::Cells& box = io.snapshot("new start")->cells;
    EXPECT_EQ(row_text(box, 9, 16, 50), "   Data Files Not Found-If This is A New Start    ");
    // Leaving the box creates nothing: neither the missing file nor a record naming it, so the
    // next start is not sent to a file that does not exist.
    EXPECT_FALSE(io.disk.has("Misc.Dat"));
    EXPECT_FALSE(io.disk.has("ActFile.Dat"));
    EXPECT_EQ(io.disk.get("Personal.Dat"), personal);
}

TEST(SelectFile, TheNewStartBoxCreatesTheChosenFileEmptyAndSwitchesToIt) {
    BoxWatcher io;
    seed(io, daily(2));
    const std::string personal = io.disk.get("Personal.Dat");
    // "d" takes Demo, which is not on the disk, and Alt-C in the new start box creates it.
    io.keys.idle(0.3).press("Alt-M").type("s").type("d").press("Alt-C").idle(0.5);
    memora::Run r{io};
    run_until_script_ends(r);
    EXPECT_EQ(io.disk.get("Demo.Dat"), "");
    EXPECT_EQ(io.disk.get("ActFile.Dat"), "Demo.Dat\r\n 3 \r\n");
    EXPECT_EQ(io.disk.get("Personal.Dat"), personal);
    EXPECT_NE(dump(io, 2, 2).find("Current Reminder file>>  Demo "), std::string::npos);
    // Personal had "Note 1" on this row, so blanks show that the empty file's list has replaced
    // it.
    EXPECT_EQ(row_text(io, 5, 30, 6), "      ");
}

TEST(SelectFile, AFileThatFailsToLoadChangesNothing) {
    BoxWatcher io;
    seed(io, daily(2));
    // A record takes nine lines and this file has two, so the read fails on the third.
    io.disk.put("Misc.Dat", " 35131 \r\n 0 \r\n");  // ends inside its first record
    io.keys.idle(0.3).press("Alt-M").type("s").type("m").idle(0.5);
    memora::Run r{io};
    run_until_script_ends(r);
    // The old file stays active and no ActFile.Dat is written, so a failed load leaves neither the
    // run nor the next start pointing at the damaged file.
    EXPECT_EQ(r.active.name, "Personal.Dat");
    EXPECT_FALSE(io.disk.has("ActFile.Dat"));
    EXPECT_EQ(io.disk.get("Misc.Dat"), " 35131 \r\n 0 \r\n");
    EXPECT_TRUE(box_says(io.boxes.front(), " INPUT PAST END "));
    EXPECT_EQ(row_text(io, 5, 30, 6), "Note 1");
}

TEST(SelectFile, StartsTheNewFilesListAtItsTop) {
    ScriptPlatform io;
    seed(io, daily(15));
    io.disk.put("Business.Dat", reminder_file(daily(12)));
    // Down moves Personal's list to slot 11. Business has 12 reminders, so a page start carried
    // over would show "Note 11" on row 5 and not the top.
    io.keys.idle(0.3).press("Down").idle(0.3).press("Alt-M").type("s").type("b").idle(0.3);
    memora::Run r{io};
    run_until_script_ends(r);
    // Seven columns are read because the blank after the 1 tells "Note 1" from "Note 11".
    EXPECT_EQ(row_text(io, 5, 30, 7), "Note 1 ");
}

// ---- the general trap --------------------------------------------------------------------

TEST(GeneralTrap, AnErrorDuringACommandIsReportedAndTheMainScreenComesBack) {
    BoxWatcher io;
    // The error comes from the printer, and "p" in the menu is the command that meets it.
    io.printer_error = 27;
    seed(io, daily(2));
    io.keys.idle(0.3).press("Alt-M").type("p").idle(0.5);
    memora::Run r{io};
    run_until_script_ends(r);
    // Exactly one box: the error is reported once, and the redraw after it must not fail again.
    // The check also guards the index below.
    ASSERT_EQ(io.boxes.size(), 1u);
    EXPECT_TRUE(box_says(io.boxes[0], " CHECK PRINTER "));
    EXPECT_TRUE(shows_main_screen(io));
    EXPECT_EQ(row_text(io, 5, 30, 6), "Note 1");
    EXPECT_EQ(dump(io).find("-Information-"), std::string::npos);
}

TEST(GeneralTrap, AnErrorWhileReportingEndsTheProgramWithItsNumber) {
    BoxWatcher io;
    io.printer_error = 24;
    // The two numbers differ on purpose. The printer fails with 24 and the box's wait with 57, so
    // the number that leaves the program tells which error ended it.
    io.pauseError = 57;
    seed(io, daily(2));
    io.keys.idle(0.3).press("Alt-M").type("p").idle(0.5);
    memora::Run r{io};
    try {
        run_memora(r);
        ADD_FAILURE() << "run_memora returned";
    } catch (const EndProgram& e) {
        EXPECT_EQ(e.error, 57);
    }
}

// ---- a new day while the screen waits ----------------------------------------------------

TEST(MidnightMend, TheMainScreenFollowsTheNewDayAndItsAlarmRings) {
    ScriptPlatform io;
    // Three days back (shown today, gone tomorrow), tomorrow 00:03 with 2 minutes' warning.
    seed(io, {remind(THU_7_MAR_96 - 3).note("old"),
              remind(THU_7_MAR_96 + 1).at(3, "0:03A").warn(2).note("early"),
              remind(THU_7_MAR_96 + 1).note("later")});
    // The start is 23:59:40. Ten seconds later the first picture is taken at 23:59:50, and three
    // more minutes lead to 00:02:50, beyond the whole warning minute.
    io.clock.set(TEST_DAY, 86400 - 20);
    io.keys.idle(10).snap("before").idle(3 * 60);
    memora::Run r{io};
    run_until_script_ends(r);
    const platform::Cells& before = io.snapshot("before")->cells;
    EXPECT_EQ(row_text(before, 5, 30, 3), "old");
    EXPECT_EQ(row_text(before, 1, 22, 16), "Thu-Mar 7, 1996 ");
    EXPECT_EQ(row_text(io, 1, 22, 16), "Fri-Mar 8, 1996 ");
    EXPECT_EQ(row_text(io, 5, 30, 5), "later");  // untimed comes first on its day
    EXPECT_EQ(row_text(io, 7, 30, 5), "early");
    EXPECT_EQ(attr_at(io, 7, 30), attr_of(3, 0));  // today's now
    EXPECT_EQ(dump(io).find("old"), std::string::npos);
    // Bells through the minute 00:01 of the new day, about once a second, and no other.
    const double midnight = io.clock.now() - io.clock.seconds_since_midnight();
    ASSERT_FALSE(io.bell_times.empty());
    EXPECT_GE(io.bell_times.front(), midnight + 60);
    EXPECT_LT(io.bell_times.back(), midnight + 120);
    // With at most one ring a second, a minute holds no more than 60. Steps of a tenth can stretch
    // the gap to about 1.1 seconds, which gives some 54, so 50 leaves room.
    EXPECT_GE(io.bell_times.size(), 50u);
    EXPECT_LE(io.bell_times.size(), 60u);
    for (std::size_t i = 1; i < io.bell_times.size(); ++i) {
        // The small allowance absorbs rounding in the sums of fractional seconds.
        EXPECT_GE(io.bell_times[i] - io.bell_times[i - 1], 1.0 - 1e-6);
    }
}

// A clock that passes midnight right after the first redraw has read the date, while
// that redraw is still running its pass and drawing the list.
struct MidnightDuringRedraw : ScriptPlatform {
    int dateReads = 0;
    platform::SystemDate date() override {
        // The date is taken before the clock is moved, so the caller goes on with a day that has
        // just ended.
        const platform::SystemDate d = ScriptPlatform::date();
        // The first read is start-up's, the second the redraw's.
        if (++dateReads == 2) clock.set(d.year, d.month, d.day + 1, 0.5);
        // On the second read this is still 7 March, although the clock already stands half a
        // second into the 8th.
        return d;
    }
};

TEST(MidnightMend, MidnightPassingWhileTheScreenIsDrawnIsNoticedToo) {
    MidnightDuringRedraw io;
    seed(io, {remind(THU_7_MAR_96 - 3).note("old"),
              remind(THU_7_MAR_96 + 1).at(3, "0:03A").warn(2).note("early"),
              remind(THU_7_MAR_96 + 1).note("later")});
    io.clock.set(TEST_DAY, 86400 - 20);
    // The jump leads to 00:00:00.5, so three minutes cover all of the warning minute 00:01.
    io.keys.idle(3 * 60);
    memora::Run r{io};
    run_until_script_ends(r);
    EXPECT_EQ(row_text(io, 1, 22, 16), "Fri-Mar 8, 1996 ");
    EXPECT_EQ(dump(io).find("old"), std::string::npos);
    EXPECT_EQ(row_text(io, 7, 30, 5), "early");
    EXPECT_EQ(attr_at(io, 7, 30), attr_of(3, 0));  // today's now
    EXPECT_GE(io.bell_times.size(), 50u);
}

TEST(Alarm, RingsDuringTheWarningMinuteOnTheMainScreenButNotForTDOrNoWarning) {
    ScriptPlatform io;
    seed(io, {remind(THU_7_MAR_96).at(600, "10:00A").warn(15).note("due"),
              remind(THU_7_MAR_96).at(600, "10:00A").note("no warning"),
              remind(THU_7_MAR_96).at(600, "10:00A").warn(15).status("TD").note("deleted")});
    // 10:00 less 15 minutes is 09:45. The script runs from 09:44:30 to 09:46:30 and so shows
    // silence on both sides of the ringing minute.
    io.clock.set(TEST_DAY, 9 * 3600 + 44 * 60 + 30);
    io.keys.idle(120);
    memora::Run r{io};
    run_until_script_ends(r);
    const double day = io.clock.now() - io.clock.seconds_since_midnight();
    ASSERT_FALSE(io.bell_times.empty());
    EXPECT_GE(io.bell_times.front(), day + 9 * 3600 + 45 * 60);
    EXPECT_LT(io.bell_times.back(), day + 9 * 3600 + 46 * 60);
    EXPECT_GE(io.bell_times.size(), 50u);
    // A check rings once for each due reminder, so counting the TD one as well would roughly
    // double the bells and break this limit.
    EXPECT_LE(io.bell_times.size(), 60u);
}

}  // namespace
}  // namespace memora::testing
