// Pop-up menus: drawing, keys, hotkeys, clicks, remembered choices and the screen after.
#include "screen/menus.h"

#include <gtest/gtest.h>

#include "model/kinds.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

namespace memora::screen {
namespace {

using platform::Cell;
using platform::script::ScriptPlatform;
using testing::attr_at;
using testing::attr_of;
using testing::char_at;
using testing::row_text;

// HOTKEY and BAR_HOTKEY also cover the blank in front of the hotkey letter, so the first inside
// column alone tells a highlighted entry from a plain one. The tests lean on this when they look
// at column 29.
constexpr std::uint8_t FRAME = attr_of(15, 4), HOTKEY = attr_of(13, 4), BAR = attr_of(14, 3),
                       BAR_HOTKEY = attr_of(1, 3);

class Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        // Neighbouring cells differ in both character and attribute, so a menu that puts the
        // background back one row or column off is caught. Cell (1,1) gets 'a' + 6 = 'g' with
        // attribute 14; one column right gives 'h' with 17, one row down 'l' with 25.
        for (int r = 1; r <= platform::ROWS; ++r)
            for (int c = 1; c <= platform::COLS; ++c)
                io.cells.at(r, c) = Cell{static_cast<std::uint8_t>('a' + (r * 5 + c) % 26),
                                         static_cast<std::uint8_t>((r * 11 + c * 3) % 256)};
        // The copy has to follow the fill. Some tests call SetUp again inside a loop: that renews
        // only the screen and this copy, while the script, the snapshots and the remembered
        // choices in tk carry on.
        before = io.cells;
    }
    const platform::Cells& snap(const std::string& label) {
        const auto* s = io.snapshot(label);
        EXPECT_NE(s, nullptr) << label;
        return s->cells;
    }
    // The row of the highlighted entry in a snapshot of a menu with top row 8.
    int highlighted_row(const platform::Cells& s, int top, int n) {
        // Entries lie directly under the top frame row, so entry i is on row top + i. The search
        // stops at the first bar from the top, and 0 means no bar, since screen rows count from 1.
        for (int r = top + 1; r <= top + n; ++r)
            if (testing::attr_at(s, r, 29) == BAR_HOTKEY) return r;
        return 0;
    }
    // Every cell as before the menu, except the title line the menu leaves at row 24.
    void expect_restored_but_title() {
        for (int r = 1; r <= platform::ROWS; ++r)
            for (int c = 1; c <= platform::COLS; ++c) {
                // These 64 columns fit the widest title. The main menu's title is one column
                // shorter, so its column 73 needs a check of its own.
                if (r == 24 && c >= 10 && c <= 73) continue;
                EXPECT_EQ(io.cells.at(r, c), before.at(r, c)) << r << "," << c;
            }
    }
    ScriptPlatform io;
    // Built on io, so io must stay declared above it: members are initialised in that order.
    Tk tk{io};
    platform::Cells before;
};

TEST_F(Menus, MainMenuIsDrawnInItsColours) {
    // The snapshot is queued ahead of Enter because the menu is gone again once MAINMENU returns.
    // What shows only while it is open has to be read from the snapshot.
    io.keys.snap("open").press("Enter");
    MAINMENU(tk);
    const platform::Cells& s = snap("open");
    // Frame: rows 8 to 20, columns 28 to 56.
    EXPECT_EQ(row_text(s, 8, 28, 29), "\xC9" + std::string(27, '\xCD') + "\xBB");
    EXPECT_EQ(row_text(s, 20, 28, 29), "\xC8" + std::string(27, '\xCD') + "\xBC");
    EXPECT_EQ(s.at(14, 28).ch, 0xBA);
    EXPECT_EQ(s.at(14, 56).ch, 0xBA);
    EXPECT_EQ(testing::attr_at(s, 8, 28), FRAME);
    EXPECT_EQ(testing::attr_at(s, 14, 56), FRAME);
    // The cells just outside the frame still hold the background, so the menu draws nothing above
    // or to the right of its box.
    EXPECT_EQ(s.at(7, 28), before.at(7, 28));
    EXPECT_EQ(s.at(14, 57), before.at(14, 57));
    // Entries: blank, hotkey, blank, text.
    EXPECT_EQ(row_text(s, 10, 29, 27), " T Temporary Delete        ");
    // Entry 4 is on row 8 + 4 = 12 and entry 11 on row 8 + 11 = 19. The text is filled up with
    // blanks to all 27 inside columns.
    EXPECT_EQ(row_text(s, 12, 29, 27), " D Display/Edit a Reminder ");
    EXPECT_EQ(row_text(s, 19, 29, 27), " M Menu Exit               ");
    EXPECT_EQ(testing::attr_at(s, 10, 29), HOTKEY);
    EXPECT_EQ(testing::attr_at(s, 10, 30), HOTKEY);
    EXPECT_EQ(testing::attr_at(s, 10, 31), FRAME);
    EXPECT_EQ(testing::attr_at(s, 10, 55), FRAME);
    // The bar on the first entry, the whole inside wide.
    EXPECT_EQ(row_text(s, 9, 29, 27), " A Add a Reminder          ");
    EXPECT_EQ(testing::attr_at(s, 9, 29), BAR_HOTKEY);
    EXPECT_EQ(testing::attr_at(s, 9, 30), BAR_HOTKEY);
    EXPECT_EQ(testing::attr_at(s, 9, 31), BAR);
    EXPECT_EQ(testing::attr_at(s, 9, 55), BAR);
    EXPECT_EQ(testing::attr_at(s, 9, 56), FRAME);
    EXPECT_FALSE(s.cursor.visible);
    EXPECT_EQ(s.cursor.start, 3);
    EXPECT_EQ(s.cursor.end, 6);
    // Title line.
    EXPECT_EQ(row_text(io, 24, 10, 64), "      Memora  Ver 4.2" + std::string(42, ' ') +
                                            static_cast<char>(before.at(24, 73).ch));
    // The title outlives the menu, so it is read from io after the return. Its 21 characters and
    // 42 blanks fill columns 10 to 72, and column 73 keeps its background.
    EXPECT_EQ(attr_at(io, 24, 10), attr_of(11, 0));
    EXPECT_EQ(attr_at(io, 24, 72), attr_of(11, 0));
    EXPECT_EQ(tk.MENUCHOICE, 1);
}

TEST_F(Menus, TitleLineDiffersByMenu) {
    io.keys.press("Enter");
    KINDMENU(tk, kind_menu_entries());
    EXPECT_EQ(row_text(io, 24, 10, 63), "      Memora   Ver 4.2" + std::string(41, ' '));
    EXPECT_EQ(char_at(io, 24, 73), before.at(24, 73).ch);
    // Each lambda has its own type, and the unary plus turns all three into the same plain
    // function pointer, without which the braced list would have no common element type.
    for (auto open :
         {+[](Tk& t) { ACTIONMENU(t, 20); }, +[](Tk& t) { WDAYMENU(t, weekday_menu_entries()); },
          +[](Tk& t) { FILEMENU(t); }}) {
        // The title of the pass before must be wiped first, or it would satisfy the checks below
        // by itself.
        SetUp();
        io.keys.press("Enter");
        open(tk);
        EXPECT_EQ(row_text(io, 24, 10, 64), "      Memora  Ver 4.2" + std::string(43, ' '));
        EXPECT_EQ(attr_at(io, 24, 73), attr_of(11, 0));
        EXPECT_EQ(io.cells.at(24, 74), before.at(24, 74));
    }
}

TEST_F(Menus, ScreenUnderTheMenuIsRestoredExactly) {
    io.keys.press("Down Down Enter");
    MAINMENU(tk);
    EXPECT_EQ(tk.MENUCHOICE, 3);
    expect_restored_but_title();
}

TEST_F(Menus, SavedAreaReachesTwoRowsAboveAndThreeColumnsLeft) {
    // Three entries with a top row of 6 and a left column of 20 make a box on rows 6 to 10. Its
    // right edge is column 20 + 15 = 35, where the saved area ends too.
    Menu m{{" Apple", " Banana", " Cherry"}, 6, 20, 15};
    std::string saved;
    io.keys.press("Enter");
    MENUSEL(tk, m, saved);
    // Two leading bytes, then a character and an attribute for each cell: 2 + 2 * 7 * 19 = 268.
    // The check is an ASSERT because the lines below index into the string.
    ASSERT_EQ(saved.size(), 2u + 2u * 7u * 19u);  // rows 4..10, columns 17..35
    // The leading bytes hold the row and column counts less one: 7 rows give 6 and 19 columns give
    // 18.
    EXPECT_EQ(saved[0], 6);
    EXPECT_EQ(saved[1], 18);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[2]), before.at(4, 17).ch);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[3]), before.at(4, 17).attr);
    EXPECT_EQ(static_cast<std::uint8_t>(saved.back()), before.at(10, 35).attr);
    EXPECT_EQ(char_at(io, 6, 20), 0xC9);  // MENUSEL leaves the menu on the screen
}

TEST_F(Menus, UpAndDownWrapAround) {
    // Up from entry 1 wraps to entry 11 on row 19, Down wraps back to row 9, and the next Down is
    // an ordinary step to row 10.
    io.keys.press("Up").snap("up").press("Down").snap("down").press("Down").snap("down2");
    io.keys.press("Enter");
    MAINMENU(tk);
    EXPECT_EQ(highlighted_row(snap("up"), 8, 11), 19);
    EXPECT_EQ(highlighted_row(snap("down"), 8, 11), 9);
    EXPECT_EQ(highlighted_row(snap("down2"), 8, 11), 10);
    // One bar only: the entry left behind is repainted plain.
    EXPECT_EQ(testing::attr_at(snap("down"), 19, 29), HOTKEY);
    EXPECT_EQ(testing::attr_at(snap("down"), 19, 40), FRAME);
    EXPECT_EQ(tk.MENUCHOICE, 2);
}

TEST_F(Menus, KeysWithoutMeaningAreIgnored) {
    // The closing Down is the probe: the bar lands on entry 2 only if none of the keys before it
    // moved the bar or ended the menu.
    io.keys.press("Left Right Home End PgDn F1 Backspace 0 Z % Down").snap("moved").press("Enter");
    MAINMENU(tk);
    EXPECT_EQ(tk.MENUCHOICE, 2);
    EXPECT_EQ(highlighted_row(snap("moved"), 8, 11), 10);
    EXPECT_EQ(io.bells, 0);
}

TEST_F(Menus, HotkeysChooseAtOnceInEitherCase) {
    for (const char* key : {"q", "Q"}) {
        Menu m{{" Add a Reminder", " Temporary Delete", " Quit Memora"}, 8, 28, 28};
        std::string saved;
        // Cleared so that the second pass cannot succeed on the 3 left by the first.
        tk.MENUCHOICE = 0;
        io.keys.press(key);
        // MENUSEL does not take the menu down, so the colours of the entries can be read straight
        // from io afterwards.
        MENUSEL(tk, m, saved);
        EXPECT_EQ(tk.MENUCHOICE, 3) << key;
        // Chosen without moving the highlight first.
        EXPECT_EQ(attr_at(io, 9, 29), BAR_HOTKEY) << key;
        EXPECT_EQ(attr_at(io, 11, 29), HOTKEY) << key;
    }
    io.keys.press("q");
    tk.menus.main = 0;
    MAINMENU(tk);
    // The choice is the position in the menu at hand: Q is entry 3 of the short list above but
    // entry 10 of the main menu. MAINMENU also stores it as its remembered choice.
    EXPECT_EQ(tk.MENUCHOICE, 10);
    EXPECT_EQ(tk.menus.main, 10);
}

TEST_F(Menus, LastEntryWithTheHotkeyWins) {
    Menu m{{" Apple", " Avocado", " Banana"}, 8, 28, 20};
    std::string saved;
    io.keys.press("a");
    MENUSEL(tk, m, saved);
    // Apple and Avocado both answer to A. A search that stopped at the first match would give 1.
    EXPECT_EQ(tk.MENUCHOICE, 2);
}

TEST_F(Menus, WeekdayMenuShowsDigitHotkeysAndAlwaysStartsOnSunday) {
    io.keys.snap("open").press("3");
    WDAYMENU(tk, weekday_menu_entries());
    EXPECT_EQ(tk.MENUCHOICE, 3);
    const platform::Cells& s = snap("open");
    EXPECT_EQ(row_text(s, 11, 29, 24), " 3 Tuesday              ");
    EXPECT_EQ(row_text(s, 9, 29, 9), " 1 Sunday");
    EXPECT_EQ(testing::attr_at(s, 11, 30), HOTKEY);
    EXPECT_EQ(testing::attr_at(s, 11, 32), FRAME);
    EXPECT_EQ(row_text(s, 15, 29, 24), " 7 Saturday             ");
    EXPECT_EQ(row_text(s, 16, 28, 3), "\xC8\xCD\xCD");

    io.keys.press("0 8 Enter");  // no entry 0 or 8: nothing happens until Enter
    WDAYMENU(tk, weekday_menu_entries());
    // The call before chose 3, yet Enter alone gives 1, so this menu does not open on its last
    // choice as the others do.
    EXPECT_EQ(tk.MENUCHOICE, 1);
}

TEST_F(Menus, MenusRememberTheirLastChoice) {
    io.keys.press("Down Down Down Down Enter");
    MAINMENU(tk);
    EXPECT_EQ(tk.MENUCHOICE, 5);
    io.keys.press("Down Enter");
    KINDMENU(tk, kind_menu_entries());
    EXPECT_EQ(tk.MENUCHOICE, 2);
    io.keys.snap("again").press("Enter");
    MAINMENU(tk);
    // The main menu reopens with the bar on its remembered entry, row 8 + 5 = 13, although another
    // menu was used in between.
    EXPECT_EQ(highlighted_row(snap("again"), 8, 11), 13);
    EXPECT_EQ(tk.MENUCHOICE, 5);
    io.keys.press("Enter");
    KINDMENU(tk, kind_menu_entries());
    EXPECT_EQ(tk.MENUCHOICE, 2);
    // A choice made by hotkey is remembered just like one made with Enter.
    io.keys.press("b");
    FILEMENU(tk);
    EXPECT_EQ(tk.menus.file, 2);
    io.keys.press("Enter");
    FILEMENU(tk);
    EXPECT_EQ(tk.MENUCHOICE, 2);
    // Each menu keeps a field of its own, so the file menu's choices leave these two as they were.
    EXPECT_EQ(tk.menus.main, 5);
    EXPECT_EQ(tk.menus.kind, 2);
}

TEST_F(Menus, FirstClickHighlightsSecondChooses) {
    // The two clicks hit different columns of row 12. Only the row decides the entry, 12 - 8 = 4.
    io.keys.click(12, 35).snap("one").click(12, 40);
    MAINMENU(tk);
    EXPECT_EQ(tk.MENUCHOICE, 4);
    EXPECT_EQ(highlighted_row(snap("one"), 8, 11), 12);
    EXPECT_EQ(tk.menus.lastClicked, 4);
    EXPECT_FALSE(tk.PTRSHOWN);
    // Held to the entries: rows 9-19, columns 29-55.
    EXPECT_EQ(io.mouse_limits().vmin, 64);
    // The limits are in mouse units of 8 per character cell, counted from 0: column 29 gives (29 -
    // 1) * 8 = 224 and row 19 gives (19 - 1) * 8 = 144.
    EXPECT_EQ(io.mouse_limits().hmin, 224);
    EXPECT_EQ(io.mouse_limits().vmax, 144);
    EXPECT_EQ(io.mouse_limits().hmax, 432);
    // A click on the highlighted entry chooses it at once.
    io.keys.click(12, 30);
    // The menu opens on its remembered entry 4, so the bar is already on row 12 and a single click
    // is enough.
    MAINMENU(tk);
    EXPECT_EQ(tk.MENUCHOICE, 4);
}

TEST_F(Menus, ClicksOffTheEntriesAreDropped) {
    // In order: the top frame, the bottom frame, the row below it, the left frame, the right frame
    // and a column beyond it. The bar stays on entry 1 for Enter to take.
    io.keys.click(8, 40).click(20, 40).click(21, 40).click(9, 28).click(9, 56).click(9, 60);
    io.keys.press("Enter");
    MAINMENU(tk);
    EXPECT_EQ(tk.MENUCHOICE, 1);
    EXPECT_EQ(tk.menus.lastClicked, 0);
}

TEST_F(Menus, ActionMenuOpensAwayFromTheClickedRow) {
    struct Case {
        int row, top;
    };
    // The box is seven rows high. Clicked rows 15 and 20 put it on rows 4 to 10, rows 10 and 13 on
    // rows 16 to 22. Row 14 is a case of its own, with the box on rows 14 to 20.
    for (const Case& k : {Case{20, 4}, Case{15, 4}, Case{10, 16}, Case{13, 16}, Case{14, 14}}) {
        SetUp();
        io.keys.snap("open").press("Enter");
        ACTIONMENU(tk, k.row);
        // The label "open" is used again in each pass, so the newest snapshot is taken by position
        // and not by name.
        const platform::Cells& s = io.snapshots.back().cells;
        EXPECT_EQ(s.at(k.top, 28).ch, 0xC9) << k.row;
        EXPECT_EQ(s.at(k.top + 6, 53).ch, 0xBC) << k.row;
        EXPECT_EQ(row_text(s, k.top + 4, 29, 17), " S Show Main Menu") << k.row;
        expect_restored_but_title();
    }
    io.keys.press("e");
    ACTIONMENU(tk, 20);
    EXPECT_EQ(tk.menus.action, 2);
}

TEST_F(Menus, EscLeavesTheCommandWithTheMenuStillShown) {
    io.keys.press("Down Esc");
    // Esc leaves by an exception, which skips the step that puts the background back, so the frame
    // and the bar on entry 2 are still on the screen.
    EXPECT_THROW(MAINMENU(tk), RedrawMain);
    EXPECT_EQ(char_at(io, 8, 28), 0xC9);
    EXPECT_EQ(attr_at(io, 10, 29), BAR_HOTKEY);
    EXPECT_EQ(tk.menus.main, 0);  // nothing was chosen
}

}  // namespace
}  // namespace memora::screen
