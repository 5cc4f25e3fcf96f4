// The main screen: frame, list lines, colours by date, paging, clicks, the top line with
// its border, clock and alarm.
#include "core/main_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/main_cycle.h"
#include "core/run.h"
#include "model/reminder.h"
#include "platform/cells.h"
#include "platform/platform.h"
#include "tests/main_screen_fixture.h"

namespace memora::testing {
namespace {

// Checks what the main screen puts in the cells and how it answers keys and clicks. Most tests
// seed a reminder file, queue input with snapshots between the keys, run the whole program until
// the script is used up and then read the cells. The frame, the blank-slot case and the top line
// are tried by direct calls instead, so those tests first set up the state a normal start would
// have left. List lines stand on the odd rows from 5 to 23, and slot numbers count from 1. On a
// page that starts at slot 1 with nothing skipped, slot n is on row 5 + 2 * (n - 1).
constexpr std::uint8_t DEFAULT_TEXT = attr_of(0, 3);  // screen colours 0 on 3

// ---- the frame ---------------------------------------------------------------------------

TEST(MainFrame, DrawsTheFrameHeadingsAndBottomLineCellForCell) {
    ScriptPlatform io;
    memora::Run r{io};
    r.active = {"Business.Dat", "Business", 1};
    // MAINFRAME is called alone, so the screen's text colours are chosen here first. The
    // DEFAULT_TEXT checks below rest on them.
    io.color(r.cfg.SCREENFG, r.cfg.SCREENBG);
    MAINFRAME(r);
    // Row 2: the title covers the divider at column 28. Rows 4 and 6 run on to column 80.
    const std::string expected =
        "                                                                                \n"
        " ╔══════════════════╤══ Current Reminder file>>  Business ═════════════╤══════╗ \n"
        " ║      Date        │ Time │                    Notes                  │ Ref #║ \n"
        " ╠══════════════════╪══════╪═══════════════════════════════════════════╪══════╣═\n"
        " ║                  │      │                                           │      ║ \n"
        " ╟──────────────────┼──────┼───────────────────────────────────────────┼──────╢─\n";
    EXPECT_EQ(dump(io, 1, 6), expected);
    EXPECT_EQ(dump(io, 22, 25),
              " ╟──────────────────┼──────┼───────────────────────────────────────────┼──────╢─\n"
              " ║                  │      │                                           │      ║ \n"
              " ╚═══════ Press ALT(X) to Exit -  ALT(M) for Menu -  ALT(H) for Help ══╧══════╝ \n"
              "                                                                                \n");
    // The rows between repeat the first pair: odd rows look like list row 5 and even rows like
    // separator row 6, so row 7 must equal row 5 and row 8 row 6.
    for (int row = 7; row <= 21; ++row) {
        EXPECT_EQ(dump(io, row, row), row % 2 ? dump(io, 5, 5) : dump(io, 6, 6)) << row;
    }
    // The title with its blanks is 35 characters long and starts at column 24, so it ends at 58.
    // The checks at 58 and 59 pin the edge where the colour changes back.
    EXPECT_EQ(attr_at(io, 2, 24), attr_of(3, 0));  // the title in inverse
    EXPECT_EQ(attr_at(io, 2, 58), attr_of(3, 0));  // the blank after the title
    EXPECT_EQ(attr_at(io, 2, 59), DEFAULT_TEXT);
    EXPECT_EQ(attr_at(io, 3, 8), DEFAULT_TEXT);
    // The key hints fill columns 10 to 69 in their own colour, and the border goes on in the
    // normal one from column 70.
    EXPECT_EQ(attr_at(io, 24, 10), attr_of(14, 0));
    EXPECT_EQ(attr_at(io, 24, 69), attr_of(14, 0));
    EXPECT_EQ(attr_at(io, 24, 70), DEFAULT_TEXT);
    EXPECT_EQ(attr_at(io, 12, 2), DEFAULT_TEXT);
}

// ---- list lines --------------------------------------------------------------------------

struct LineCase {
    int dateFmt, timeFmt;
    std::string timeText;
    // The column where the time text should begin. The field is columns 22 to 27 and the text is
    // set to its right end: "12:30P" with six characters starts at 22, "9:05A" with five at 23.
    // For an empty text the value plays no part.
    int timeCol;
    std::string date;
};

TEST(MainList, PutsDateTimeNoteAndRefInTheirColumns) {
    const std::vector<LineCase> cases = {
        {0, 12, "9:05A", 23, "Sat-Mar 16, 1996"},
        {0, 12, "12:30P", 22, "Sat-Mar 16, 1996"},
        {1, 12, "12:30P", 22, "Sat-16 Mar, 1996"},
        {1, 24, "9:05A", 23, "Sat-16 Mar, 1996"},  // a text from the other mode as stored
        {0, 24, "21:40", 23, "Sat-Mar 16, 1996"},
        {0, 24, "", 23, "Sat-Mar 16, 1996"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.timeText + " in " + std::to_string(c.timeFmt) + "-hour mode, DATEFMT " +
                     std::to_string(c.dateFmt));
        ScriptPlatform io;
        Config cfg;
        cfg.DATEFMT = c.dateFmt;
        cfg.TIMEFMT = c.timeFmt;
        // The days start on 8 March, so the ninth reminder falls on 16 March, the Saturday in the
        // expected texts.
        std::vector<Reminder> rems = daily(12, THU_7_MAR_96 + 1);
        // slot 9, so the number is right-aligned in its field
        rems[8] = remind(rems[8].date).at(600, c.timeText).note("Dentist, bring the forms");
        seed(io, rems, &cfg);
        io.keys.idle(0.5);
        memora::Run r{io};
        run_until_script_ends(r);
        // rems[8] is slot 9, which gives row 21.
        const int row = 5 + 2 * 8;
        // The date is compared over columns 4 to 20 and padded with blanks, so nothing may follow
        // it before the divider at 21.
        EXPECT_EQ(row_text(io, row, 4, 17), c.date + std::string(17 - c.date.size(), ' '));
        EXPECT_EQ(row_text(io, row, c.timeCol, static_cast<int>(c.timeText.size())), c.timeText);
        if (!c.timeText.empty()) {
            // A six-character time touches the divider, character 179, in column 21. A shorter one
            // must have a blank before it in column 22.
            EXPECT_EQ(char_at(io, row, c.timeCol - 1), c.timeCol == 22 ? 179 : ' ');
        }
        EXPECT_EQ(row_text(io, row, 29, 26), " Dentist, bring the forms ");
        // Eight columns from 72 to 79: the divider, the number right-aligned in four columns, two
        // blanks and the right border.
        EXPECT_EQ(row_text(io, row, 72, 8), "\xB3   9  \xBA");
        EXPECT_EQ(row_text(io, 5, 73, 4), "   1");
    }
}

TEST(MainList, ShowsThreeDaysBackInGreyTodayInverseAndHidesFourDaysBack) {
    ScriptPlatform io;
    seed(io,
         {remind(THU_7_MAR_96 - 4).note("four back"), remind(THU_7_MAR_96 - 3).note("three back"),
          remind(THU_7_MAR_96).note("today"), remind(THU_7_MAR_96 + 1).note("tomorrow")});
    io.keys.idle(0.5);
    memora::Run r{io};
    run_until_script_ends(r);
    // The update pass erased the copy four days back, so the list begins three days back.
    EXPECT_EQ(row_text(io, 5, 4, 16), "Mon-Mar 4, 1996 ");
    EXPECT_EQ(row_text(io, 5, 30, 10), "three back");
    // Grey runs over both the date and the note; the background stays the normal 3.
    EXPECT_EQ(attr_at(io, 5, 4), attr_of(8, 3));
    EXPECT_EQ(attr_at(io, 5, 30), attr_of(8, 3));
    EXPECT_EQ(row_text(io, 7, 30, 5), "today");
    EXPECT_EQ(attr_at(io, 7, 4), attr_of(3, 0));  // cyan on black with the defaults
    // Column 73 is in the reference field, so today's inverse colours reach across the whole line.
    EXPECT_EQ(attr_at(io, 7, 73), attr_of(3, 0));
    EXPECT_EQ(row_text(io, 9, 30, 8), "tomorrow");
    EXPECT_EQ(attr_at(io, 9, 4), attr_of(0, 3));
    // The three visible reminders take rows 5, 7 and 9, so the next list line has to be blank.
    EXPECT_EQ(row_text(io, 11, 3, 18), std::string(18, ' '));
    EXPECT_EQ(dump(io).find("four back"), std::string::npos);
}

TEST(MainList, SkipsTemporarilyDeletedRemindersButCountsThemOnThePage) {
    ScriptPlatform io;
    std::vector<Reminder> rems = daily(12);
    // Index 2 is slot 3. It stays in the file but gets no line on the screen.
    rems[2].status = "TD";
    seed(io, rems);
    io.keys.idle(0.5).snap("page 1").press("Down").idle(0.5);
    memora::Run r{io};
    run_until_script_ends(r);
    const platform::Cells& first = io.snapshot("page 1")->cells;
    EXPECT_EQ(row_text(first, 5, 30, 6), "Note 1");
    // The skipped slot leaves no gap: slot 4 moves up to the third line, and the tenth line, row
    // 23, is filled by slot 11.
    EXPECT_EQ(row_text(first, 9, 30, 6), "Note 4");
    EXPECT_EQ(row_text(first, 23, 30, 7), "Note 11");
    EXPECT_EQ(dump(first).find("Note 3 "), std::string::npos);
    // The next page starts after the last slot the first page reached, 11 + 1 = 12. Going on by a
    // fixed ten would show slot 11 a second time.
    EXPECT_EQ(row_text(io, 5, 30, 7), "Note 12");
    EXPECT_EQ(row_text(io, 7, 3, 18), std::string(18, ' '));
}

// ---- paging ------------------------------------------------------------------------------

TEST(Paging, ElevenRemindersDownShowsTheEleventhAloneAndDownAgainTheTop) {
    ScriptPlatform io;
    seed(io, daily(11));
    io.keys.idle(0.5).snap("first").press("Down").idle(0.5).snap("second").press("PgDn");
    io.keys.idle(0.5);
    memora::Run r{io};
    run_until_script_ends(r);
    const platform::Cells& first = io.snapshot("first")->cells;
    for (int i = 0; i < 10; ++i) {
        // Eight columns are compared, so "Note 1" needs two blanks after it and "Note 10" only
        // one. This keeps the two apart.
        EXPECT_EQ(row_text(first, 5 + 2 * i, 30, 8),
                  "Note " + std::to_string(i + 1) + (i < 9 ? "  " : " "));
    }
    const platform::Cells& second = io.snapshot("second")->cells;
    EXPECT_EQ(row_text(second, 5, 30, 7), "Note 11");
    EXPECT_EQ(row_text(second, 5, 73, 4), "  11");
    // Slot 11 is alone on its page, and the old second line must have been cleared.
    EXPECT_EQ(row_text(second, 7, 30, 7), std::string(7, ' '));
    // With no reminder after slot 11, the second page key goes round to the top.
    EXPECT_EQ(row_text(io, 5, 30, 7), "Note 1 ");
}

TEST(Paging, UpGoesBackTenButNotAboveTheTopAndHomeReturnsToIt) {
    ScriptPlatform io;
    seed(io, daily(25));
    // The page start goes 1, 11, 21 and back to 11. The next Up gives 1, and one more has to stay
    // at 1 and not fall below the first slot.
    io.keys.press("Down Down").idle(0.5).snap("third").press("Up").idle(0.5).snap("back");
    io.keys.press("Up").idle(0.5).snap("top").press("Up").idle(0.5).snap("still top");
    // Home is pressed on the third page, so it has to go back two pages at once.
    io.keys.press("Down Down Home").idle(0.5);
    memora::Run r{io};
    run_until_script_ends(r);
    EXPECT_EQ(row_text(io.snapshot("third")->cells, 5, 30, 7), "Note 21");
    EXPECT_EQ(row_text(io.snapshot("back")->cells, 5, 30, 7), "Note 11");
    EXPECT_EQ(row_text(io.snapshot("top")->cells, 5, 30, 7), "Note 1 ");
    EXPECT_EQ(row_text(io.snapshot("still top")->cells, 5, 30, 7), "Note 1 ");
    EXPECT_EQ(row_text(io, 5, 30, 7), "Note 1 ");
}

TEST(Paging, TheFirstPageStillStartsThreeDaysBackAfterThePassErasesSlotsBeforeIt) {
    ScriptPlatform io;
    // Two one-time reminders long past: the first pass makes them past-occurrence copies
    // (not shown), the next pass erases them, and every later reminder moves down two slots.
    seed(io,
         {remind(THU_7_MAR_96 - 10).note("ten back"), remind(THU_7_MAR_96 - 9).note("nine back"),
          remind(THU_7_MAR_96 - 3).note("three back"), remind(THU_7_MAR_96).note("today"),
          remind(THU_7_MAR_96 + 1).note("tomorrow"), remind(THU_7_MAR_96 + 2).note("later")});
    // Coming back from the menu redraws the screen and runs the pass again, and that second pass
    // is the one that erases the two copies. The help adds a third return.
    io.keys.idle(0.3).snap("first").press("Alt-M").type("m").idle(0.3).snap("menu exit");
    io.keys.press("Alt-H").type("x").idle(0.3);
    memora::Run r{io};
    run_until_script_ends(r);
    for (const char* label : {"first", "menu exit"}) {
        SCOPED_TRACE(label);
        const platform::Cells& c = io.snapshot(label)->cells;
        EXPECT_EQ(row_text(c, 5, 30, 10), "three back");
        EXPECT_EQ(row_text(c, 7, 30, 5), "today");
    }
    EXPECT_EQ(row_text(io, 5, 30, 10), "three back");
    // The reminder was third in the file and is slot 1 after the two erasures. A page start left
    // at 3 would hide it.
    EXPECT_EQ(row_text(io, 5, 73, 4), "   1");
    EXPECT_EQ(row_text(io, 7, 30, 5), "today");
}

// ---- clicks ------------------------------------------------------------------------------

TEST(MainKeys, HoldsThePointerToTheListArea) {
    ScriptPlatform io;
    seed(io, daily(3));
    io.keys.idle(0.3);
    memora::Run r{io};
    run_until_script_ends(r);
    const platform::PointerLimits& l = io.mouse_limits();
    // The limits are in units of 8 to a cell, counted from 0, so row r is 8 * (r - 1): row 23
    // gives 8 * 22 = 176.
    EXPECT_EQ(l.vmin, 8 * 4);   // row 5
    EXPECT_EQ(l.vmax, 8 * 22);  // row 23
    EXPECT_EQ(l.hmin, 8 * 2);   // column 3
    EXPECT_EQ(l.hmax, 8 * 76);  // column 77
    EXPECT_TRUE(io.mouse_shown());
}

TEST(ClickAction, IgnoresSeparatorsEmptyLinesAndClicksOutsideTheList) {
    ScriptPlatform io;
    seed(io, daily(2));
    // A separator, an empty line, a list line outside the pointer's area (column 2 and
    // column 78), and row 25: none of them opens anything.
    io.keys.idle(0.3).snap("before").click(6, 40).click(9, 40).click(5, 2).click(5, 78);
    io.keys.click(25, 40).idle(0.3);
    memora::Run r{io};
    run_until_script_ends(r);
    const platform::Cells& before = io.snapshot("before")->cells;
    // Inside the border (which moves on), nothing changed.
    for (int row = 2; row <= 24; ++row) {
        // Columns 2 to 79 of rows 2 to 24 are compared, which leaves out the moving border in
        // columns 1 and 80 and the clock on row 1.
        EXPECT_EQ(row_text(io, row, 2, 78), row_text(before, row, 2, 78)) << row;
    }
    EXPECT_EQ(attr_at(io, 5, 73), attr_of(3, 0));  // today's line, not marked
}

TEST(ClickAction, MarksTheLineAndPlacesTheActionMenuByTheRow) {
    struct Case {
        // top is the expected first row of the menu, given the clicked row.
        int row, top;
    };
    // For row 5 the menu opens low, at 16, and for rows 15 and 23 it opens high, at 4, so the
    // marked line stays in view.
    for (Case c : {Case{5, 16}, Case{15, 4}, Case{23, 4}}) {
        SCOPED_TRACE(c.row);
        ScriptPlatform io;
        seed(io, daily(10));
        io.keys.idle(0.3).click(c.row, 40).snap("menu").press("Esc").idle(0.3);
        memora::Run r{io};
        run_until_script_ends(r);
        const platform::Cells& menu = io.snapshot("menu")->cells;
        // Rows step by two from 5, so row 15 gives (15 - 5) / 2 + 1 = slot 6 and row 23 gives slot
        // 10.
        const int slot = (c.row - 5) / 2 + 1;
        char field[16];
        // The width of 4 matches the reference field, so slot 6 is compared as three blanks and a
        // 6.
        std::snprintf(field, sizeof field, "%4d", slot);
        EXPECT_EQ(row_text(menu, c.row, 73, 4), field);
        EXPECT_EQ(attr_at(menu, c.row, 73), attr_of(15, 4));
        // Temporary Delete is the entry right under the menu's top line, so finding it there fixes
        // the menu's position.
        EXPECT_NE(dump(menu, c.top + 1, c.top + 1).find("Temporary Delete"), std::string::npos);
        // Esc in the menu: a fresh main screen, the mark gone.
        EXPECT_NE(attr_at(io, c.row, 73), attr_of(15, 4));
        EXPECT_EQ(dump(io).find("Temporary Delete"), std::string::npos);
    }
}

TEST(ClickAction, TheMenusChoicesActOnTheClickedReminder) {
    ScriptPlatform io;
    seed(io, daily(4));
    // Row 7 is slot 2: temporarily deleted; then row 7 (now slot 3) erased; then the
    // main menu from the action menu; then Close Menu.
    io.keys.idle(0.3).click(7, 40).type("t").idle(0.3).snap("after td");
    // Slot 2 has just been hidden, so the same row now belongs to slot 3, and the erase must act
    // on what the line shows at the time of the click.
    io.keys.click(7, 40).type("e").idle(0.3).snap("after erase");
    // "s" goes from the action menu to the main menu, where Esc closes it again.
    io.keys.click(5, 40).type("s").snap("main menu").press("Esc").idle(0.3);
    io.keys.click(5, 40).type("c").idle(0.3);
    memora::Run r{io};
    run_until_script_ends(r);
    EXPECT_EQ(row_text(io.snapshot("after td")->cells, 7, 30, 6), "Note 3");
    // The hidden reminder keeps its slot and only its status changes, unlike the erased one.
    EXPECT_EQ(r.table[2].status, "TD");
    // The erase closed the gap, so the former slot 4 is now slot 3 and takes row 7.
    EXPECT_EQ(row_text(io.snapshot("after erase")->cells, 7, 30, 6), "Note 4");
    EXPECT_NE(dump(io.snapshot("main menu")->cells).find("Menu Exit"), std::string::npos);
    // Four reminders less the erased one; the temporarily deleted one still counts.
    EXPECT_EQ(r.RECCOUNT, 3);
    EXPECT_TRUE(dump(io).find("Close Menu") == std::string::npos);
    EXPECT_EQ(row_text(io, 5, 30, 6), "Note 1");
}

TEST(MainList, NeverShowsABlankSlotFromAPageStart) {
    ScriptPlatform io;
    memora::Run r{io};
    // MAINLIST picks colours by the distance from today, and without run_memora nothing else would
    // have set that date.
    SETTODAY(r);
    for (int i = 1; i <= 6; ++i)
        r.table[i] = remind(THU_7_MAR_96 + i).note("Note " + std::to_string(i));
    // A blank slot in the middle of the list; the page starts at slot 3, right before it.
    r.table[4] = Reminder{};
    r.RECCOUNT = 6;
    r.list.PAGESTART = 3;
    MAINLIST(r);
    EXPECT_EQ(row_text(io, 5, 30, 6), "Note 3");
    EXPECT_EQ(row_text(io, 7, 30, 6), "Note 5");
    // ROWMAP leads from a screen row to the slot drawn there. Since slot 4 got no line, row 7 must
    // lead to 5, or a click there would act on the wrong reminder.
    EXPECT_EQ(r.list.ROWMAP[7], 5);
    // Slot 6 is the last one on the page although only three lines were drawn.
    EXPECT_EQ(r.list.PAGELAST, 6);
    // A blank slot drawn by mistake would give itself away by a date in the year 1900.
    EXPECT_EQ(dump(io).find("1900"), std::string::npos);
}

// ---- the top line ------------------------------------------------------------------------

// Runs one idle step on a fresh run with today's texts in place.
struct TopLine : ::testing::Test {
    ScriptPlatform io;
    // Declared after io because it is built from it: members are constructed in the order they are
    // declared.
    memora::Run r{io};
    void SetUp() override {
        SETTODAY(r);
        // A minute of queued idling is ample for the few steps in each test, so none of them meets
        // the end of the script.
        io.keys.idle(60);
    }
};

TEST_F(TopLine, CoversTheScreenEdgeWithTheThreeShadesInTheirPhases) {
    TOPLINE(r);
    const std::uint8_t a = 176, b = 177, c = 178;
    auto at = [&](int row, int col) { return char_at(io, row, col); };
    // Every stretch of the edge starts its own count at 176. Here columns 1, 2 and 3 get 176, 177
    // and 178, and column 4 begins again. The gaps along row 1 are for the date and the clock.
    for (int col = 1; col <= 20; ++col) EXPECT_EQ(at(1, col), (col - 1) % 3 + a) << col;
    for (int col = 39; col <= 50; ++col) EXPECT_EQ(at(1, col), (col - 39) % 3 + a) << col;
    for (int col = 61; col <= 80; ++col) EXPECT_EQ(at(1, col), (col - 61) % 3 + a) << col;
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(at(row, 80), (row - 2) % 3 + a) << row;
    // The bottom edge runs from right to left: column 79 gets 176, column 78 gets 177, and column
    // 2 ends on 77 % 3 = 2, which is 178.
    for (int col = 2; col <= 79; ++col) EXPECT_EQ(at(25, col), (79 - col) % 3 + a) << col;
    // The left edge runs upwards from row 25 and ends at row 2 with 23 % 3 = 2, again 178, so the
    // corner's 176 carries the sequence on.
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(at(row, 1), (25 - row) % 3 + a) << row;
    EXPECT_EQ(row_text(io, 1, 21, 1), " ");
    EXPECT_EQ(row_text(io, 1, 22, 16), "Thu-Mar 7, 1996 ");
    EXPECT_EQ(row_text(io, 1, 51, 10), " 09:00:00 ");
    EXPECT_EQ(attr_at(io, 1, 22), attr_of(11, 1));
    EXPECT_EQ(attr_at(io, 25, 40), attr_of(11, 1));
    // Moving: (old 3, old 1, old 2), one cell clockwise.
    EXPECT_EQ(r.list.BORDERCHARS, (std::array<std::uint8_t, 3>{c, a, b}));
    // The second step draws with the turned order: the corner now has 178, and the 176 it held has
    // moved on to column 2.
    TOPLINE(r);
    EXPECT_EQ(at(1, 1), c);
    EXPECT_EQ(at(1, 2), a);
    EXPECT_EQ(at(2, 80), c);
}

TEST_F(TopLine, StillBorderIsRedrawnEveryStep) {
    r.cfg.MOVEBORDER = 0;
    // SetUp has already called SETTODAY under the former setting, so this also shows that the step
    // goes by the date format in force when it draws.
    r.cfg.DATEFMT = 1;
    TOPLINE(r);
    const std::string edge = dump(io, 25, 25);
    // The two planted letters are cells the border alone covers. They vanish only if the step
    // draws the edge again even though nothing has moved.
    io.cells.at(25, 40).ch = 'X';
    io.cells.at(1, 1).ch = 'X';
    TOPLINE(r);
    EXPECT_EQ(dump(io, 25, 25), edge);
    EXPECT_EQ(char_at(io, 1, 1), 176);
    // With the border still, the order must not turn, or the next redraw would make it jump.
    EXPECT_EQ(r.list.BORDERCHARS, (std::array<std::uint8_t, 3>{176, 177, 178}));
    EXPECT_EQ(row_text(io, 1, 22, 15), "Thu-7 Mar, 1996");
}

TEST_F(TopLine, StillBorderStepSleepsToTheClocksNextSecond) {
    r.cfg.MOVEBORDER = 0;
    io.clock.set(TEST_DAY, 13 * 3600 + 5 * 60 + 9.3);
    TOPLINE(r);
    EXPECT_EQ(row_text(io, 1, 52, 8), "13:05:09");
    // From 9.3 the step waits 0.701 seconds. It aims a thousandth beyond the full second, so the
    // following step reads 10 and does not show 09 twice.
    EXPECT_NEAR(io.clock.seconds_since_midnight(), 13 * 3600 + 5 * 60 + 10.001, 1e-6);
    TOPLINE(r);
    EXPECT_EQ(row_text(io, 1, 52, 8), "13:05:10");
}

TEST_F(TopLine, ShowsTheRunningClockAndWaitsATenth) {
    // At 9.95 the clock reads 09, because the fraction is cut off and not rounded. A wait of a
    // tenth leads to 10.05, and the next step shows 10.
    io.clock.set(TEST_DAY, 13 * 3600 + 5 * 60 + 9.95);
    TOPLINE(r);
    EXPECT_EQ(row_text(io, 1, 52, 8), "13:05:09");
    TOPLINE(r);
    EXPECT_EQ(row_text(io, 1, 52, 8), "13:05:10");
    // One wait for input in each of the two steps.
    EXPECT_EQ(io.input_waits, 2);
}

TEST_F(TopLine, AlarmRingsOncePerDueReminderAtMostOnceASecond) {
    r.table[1] = remind(THU_7_MAR_96).at(600, "10:00A").warn(15).note("a");
    r.table[2] = remind(THU_7_MAR_96).at(600, "10:00A").warn(15).note("b");
    r.table[3] = remind(THU_7_MAR_96).at(600, "10:00A").warn(15).status("TD").note("td");
    // 10:01 less 15 minutes is 09:46, one minute after the others.
    r.table[4] = remind(THU_7_MAR_96).at(601, "10:01A").warn(15).note("later");
    r.RECCOUNT = 4;
    // The deleted slot 3 is listed on purpose, so its silence comes from its status and not from a
    // missing entry.
    r.ALARMLIST = {1, 2, 3, 4};
    io.clock.set(TEST_DAY, 9 * 3600 + 44 * 60 + 59.5);
    TOPLINE(r);  // 09:44:59.5 - not yet
    EXPECT_EQ(io.bells, 0);
    // Only 0.8 seconds after the last check, so the step does not look at the alarms, although
    // 09:45 has begun.
    io.clock.set(TEST_DAY, 9 * 3600 + 45 * 60 + 0.3);
    TOPLINE(r);  // less than a second since the check at 09:44:59.5
    EXPECT_EQ(io.bells, 0);
    // Now 1.1 seconds have passed since the check at 09:44:59.5. Slots 1 and 2 ring once each,
    // which makes two bells.
    io.clock.set(TEST_DAY, 9 * 3600 + 45 * 60 + 0.6);
    TOPLINE(r);
    EXPECT_EQ(io.bells, 2);
    // The step before moved the clock by about a tenth of a second only, so no new check is due.
    TOPLINE(r);
    EXPECT_EQ(io.bells, 2);
    // The last moment of minute 09:45 still rings for both, for a total of four.
    io.clock.set(TEST_DAY, 9 * 3600 + 45 * 60 + 59.9);
    TOPLINE(r);
    EXPECT_EQ(io.bells, 4);
    io.clock.set(TEST_DAY, 9 * 3600 + 46 * 60 + 1);
    TOPLINE(r);  // now only the 10:01 reminder
    EXPECT_EQ(io.bells, 5);
    // The bell goes out at the cursor after the clock and writes no cell.
    EXPECT_EQ(char_at(io, 1, 60), ' ');
}

TEST_F(TopLine, AlarmIsCheckedAgainAfterThePassOfMidnight) {
    r.table[1] = remind(THU_7_MAR_96).at(3, "0:03A").warn(2).note("early");
    r.RECCOUNT = 1;
    r.ALARMLIST = {1};
    // This stands for a check made just before midnight. The new time less this one is far below
    // zero, so a plain test for one second passed would keep the alarm silent nearly all day.
    r.list.lastAlarmCheck = 86399.9f;
    // Due at minute 3 - 2 = 1, so the clock is set just inside 00:01.
    io.clock.set(TEST_DAY, 60.5);  // 00:01:00.5, below the last check
    TOPLINE(r);
    EXPECT_EQ(io.bells, 1);
}

TEST_F(TopLine, AlarmMinuteIsTheFloorOfTheWarningTime) {
    // 00:00 with a warning of 1 gives -1 + 0.1: the minute before midnight, never 00:00.
    r.table[1] = remind(THU_7_MAR_96).at(0).warn(1).note("midnight");
    // 0.0001 of a day is about 0.14 minutes, so the warning time lies between -1 and 0. The floor
    // gives -1, which no minute of the day equals; cutting towards zero would give 0.
    r.table[1].timeFraction = 0.0001f;  // a time just after midnight, rounding to 00:00
    r.RECCOUNT = 1;
    r.ALARMLIST = {1};
    // One second after midnight is inside minute 0, where a value cut towards zero would ring.
    io.clock.set(TEST_DAY, 1.0);
    TOPLINE(r);
    EXPECT_EQ(io.bells, 0);
}

}  // namespace
}  // namespace memora::testing
