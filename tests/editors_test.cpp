// The field editors and key input: what ends up in the text, on the screen, in EXITCODE
// and MAXLEN, and when the bell sounds.
#include "screen/editors.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

namespace memora::screen {
namespace {

using platform::script::ScriptExhausted;
using platform::script::ScriptPlatform;
using testing::attr_at;
using testing::attr_of;
using testing::row_text;

// Notes whether the pointer is shown each time the program looks for a key.
class RecordingPlatform : public ScriptPlatform {
  public:
    // The pointer state is noted before the key is fetched, so entry n describes the screen the
    // user saw while the program looked for the nth time, not the effect of the key that look
    // returned.
    std::optional<platform::Key> poll_key() override {
        shown_at_poll.push_back(mouse_shown());
        return ScriptPlatform::poll_key();
    }
    std::vector<bool> shown_at_poll;
};

// Runs the editors against a scripted platform: a test queues keys and snapshots, calls an editor,
// then compares the returned text, the cells, the cursor and the bell count.
class Editors : public ::testing::Test {
  protected:
    // Clears in 7 on 0 and then switches to 14 on 1, so cells an editor prints differ in attribute
    // from the cleared ones. Tests with several cases call it again to wipe the field; they still
    // measure bells as a difference, because the count runs on.
    void SetUp() override {
        io.color(7, 0);
        io.cls();
        io.color(14, 1);
    }
    // TEXTINP at (row, col) with this MAXLEN over the given keys.
    std::string edit(std::string text, int row, int col, int maxlen, const std::string& keys) {
        // These keys join the queue behind whatever the test put there itself, which is why many
        // tests type or take a snapshot first and pass just "Enter" here.
        io.keys.press(keys);
        io.locate(row, col);
        tk.MAXLEN = maxlen;
        TEXTINP(tk, text);
        // The editor uses MAXLEN up and leaves 0 behind, so a caller has to set it again before
        // each field it wants limited.
        EXPECT_EQ(tk.MAXLEN, 0);
        return text;
    }
    // The numeric counterpart of edit, at a fixed place: tests of the number field look for its
    // first cell at row 12, column 63.
    double number(double value, int maxlen, const std::string& keys) {
        io.keys.press(keys);
        io.locate(12, 63);
        tk.MAXLEN = maxlen;
        NUMINP(tk, value);
        EXPECT_EQ(tk.MAXLEN, 0);
        return value;
    }
    // The label must already have been passed by the script, so call this after the edit that
    // consumes the queued keys.
    const platform::Cells& snap(const std::string& label) {
        const auto* s = io.snapshot(label);
        EXPECT_NE(s, nullptr) << label;
        return s->cells;
    }
    // Declared before tk because tk is built from it and works on it; members are constructed in
    // this order and destroyed in reverse.
    RecordingPlatform io;
    Tk tk{io};
};

TEST_F(Editors, InitialTextComesBackOnAFirstEnter) {
    EXPECT_EQ(edit("abc", 5, 10, 8, "Enter"), "abc");
    EXPECT_EQ(tk.EXITCODE, 1);
    EXPECT_EQ(row_text(io, 5, 10, 4), "abc ");
    EXPECT_EQ(attr_at(io, 5, 10), attr_of(14, 1));  // printed in the current colour
    EXPECT_EQ(io.bells, 0);
    // Longer than the field: still all of it, as it was given.
    EXPECT_EQ(edit("abcdefghij", 6, 10, 4, "Enter"), "abcdefghij");
}

// The snapshot sits between the "x" and the Enter, so it shows the field while the edit is still
// open: "b" and "c" are already wiped and the cursor stands one column after the field's start, 10
// + 1.
TEST_F(Editors, FirstLetterReplacesTheInitialText) {
    io.keys.press("x").snap("typed");
    EXPECT_EQ(edit("abc", 5, 10, 8, "Enter"), "x");
    const platform::Cells& s = snap("typed");
    EXPECT_EQ(row_text(s, 5, 10, 4), "x   ");
    EXPECT_EQ(s.cursor.col, 11);
    EXPECT_EQ(s.cursor.row, 5);
    // Just the first key replaces: "x" drops "abc", "y" is added, Left goes back between them and
    // "z" is inserted there, giving "xzy".
    EXPECT_EQ(edit("abc", 6, 10, 8, "x y Left z Enter"), "xzy");
}

TEST_F(Editors, MovingFirstMeansTheTextIsEditedNotReplaced) {
    // The cursor starts behind the last letter. Left puts it on "c", so "x" lands between "b" and
    // "c".
    EXPECT_EQ(edit("abc", 5, 10, 8, "Left x Enter"), "abxc");
    // Ins counts as an editing key too. At the end of the text there is nothing to overwrite, so
    // "x" is appended.
    EXPECT_EQ(edit("abc", 6, 10, 8, "Ins x Enter"), "abcx");
    EXPECT_EQ(edit("abc", 7, 10, 8, "Backspace x Enter"), "abx");
}

// A key the field refuses does not count as the first letter: it rings but must not wipe the
// initial text. The bell count is a running total, hence 1 and then 2.
TEST_F(Editors, RefusedFirstKeysRingAndKeepTheText) {
    EXPECT_EQ(edit("abc", 5, 10, 8, "{ Enter"), "abc");
    EXPECT_EQ(io.bells, 1);
    EXPECT_EQ(edit("abc", 6, 10, 8, "Tab Enter"), "abc");
    EXPECT_EQ(io.bells, 2);
    EXPECT_EQ(row_text(io, 6, 10, 4), "abc ");
}

TEST_F(Editors, AcceptsBlankThroughSmallZOnly) {
    // Of the typed characters "a", the blank and "z" are taken. "|", "}" and "~" ring, and so do
    // the codes 127, 0xC3 and 7 queued next, which makes the six bells.
    io.keys.type("a |}~z");
    io.keys.key(platform::Key::chr(127)).key(platform::Key::chr(0xC3)).key(platform::Key::chr(7));
    EXPECT_EQ(edit("", 5, 10, 20, "Enter"), "a z");
    EXPECT_EQ(io.bells, 6);
}

TEST_F(Editors, FieldStopsBeforeColumn80) {
    // From column 30 there are 50 columns up to and including 79. A MAXLEN of 0 leaves that edge
    // as the limit, and 60 is cut down to it, so both rounds accept 50 letters and ring for the
    // 51st.
    for (int maxlen : {0, 60}) {
        SetUp();
        io.keys.type(std::string(51, 'k'));
        // The counter is not reset between the two rounds, so each one measures its own
        // difference.
        const int bells = io.bells;
        EXPECT_EQ(edit("", 3, 30, maxlen, "Enter"), std::string(50, 'k')) << maxlen;
        EXPECT_EQ(io.bells - bells, 1) << maxlen;
        // Column 79 holds the last letter and column 80 stays blank.
        EXPECT_EQ(row_text(io, 3, 79, 2), "k ") << maxlen;
    }
}

TEST_F(Editors, FullInsertFieldRingsAndOverwriteTakesTheLastColumn) {
    // Nine letters for eight columns: the "i" is refused with a bell and the cell behind the field
    // stays blank.
    io.keys.type("abcdefghi");
    EXPECT_EQ(edit("", 5, 10, 8, "Enter"), "abcdefgh");
    EXPECT_EQ(io.bells, 1);
    EXPECT_EQ(row_text(io, 5, 10, 9), "abcdefgh ");

    // After eight letters, Left puts the cursor on "h" and Ins switches to overwriting. "X"
    // replaces "h" although the field is full; "Y" finds no column left and rings, the second bell
    // of this test.
    io.keys.type("abcdefgh").press("Left Ins").snap("overwrite").press("X Y");
    EXPECT_EQ(edit("", 6, 10, 8, "Enter"), "abcdefgX");
    EXPECT_EQ(io.bells, 2);
    EXPECT_EQ(row_text(io, 6, 10, 9), "abcdefgX ");
    // Overwriting has its own cursor shape, 5 to 7, against 3 to 6 while inserting.
    EXPECT_EQ(snap("overwrite").cursor.start, 5);
    EXPECT_EQ(snap("overwrite").cursor.end, 7);
}

TEST_F(Editors, OverwriteExtendsTheTextUpToTheField) {
    // Two Lefts put the cursor on "b". "x" and "y" overwrite "b" and "c", "z" and "w" extend the
    // text to its five columns, and "v" rings.
    EXPECT_EQ(edit("abc", 5, 10, 5, "Left Left Ins x y z w v Enter"), "axyzw");
    EXPECT_EQ(io.bells, 1);
}

TEST_F(Editors, InsertShiftsTheRestOfTheFieldRight) {
    // Three Lefts put the cursor on "b"; the two letters go in before it and push "bcd" right
    // until the six columns are exactly full.
    EXPECT_EQ(edit("abcd", 5, 10, 6, "Left Left Left x y Enter"), "axybcd");
    EXPECT_EQ(row_text(io, 5, 10, 7), "axybcd ");
}

TEST_F(Editors, BackspaceAndDel) {
    // Two Lefts put the cursor on "c" in column 12. Backspace removes the "b" before it and moves
    // to column 11.
    io.keys.press("Left Left Backspace").snap("back");
    EXPECT_EQ(edit("abcd", 5, 10, 8, "Enter"), "acd");
    EXPECT_EQ(snap("back").cursor.col, 11);
    // The blanks behind "acd" matter: once the rest has moved left, the old cell of "d" has to be
    // cleared.
    EXPECT_EQ(row_text(io, 5, 10, 5), "acd  ");
    EXPECT_EQ(io.bells, 0);

    EXPECT_EQ(edit("abcd", 6, 10, 8, "Del Enter"), "abcd");  // at the end: nothing, silently
    EXPECT_EQ(io.bells, 0);
    // Four Lefts reach the first letter, where Del still has something to remove, while Backspace
    // in the next edit has nothing before it and rings.
    EXPECT_EQ(edit("abcd", 7, 10, 8, "Left Left Left Left Del Enter"), "bcd");
    EXPECT_EQ(edit("abcd", 8, 10, 8, "Left Left Left Left Backspace Enter"), "abcd");
    EXPECT_EQ(io.bells, 1);
}

TEST_F(Editors, ArrowsStopAtTheEndsOfTheText) {
    // Right at the end of the text rings, two Lefts reach the start, and the third rings again.
    // The "x" then goes in at the front, so neither refused arrow moved the cursor.
    EXPECT_EQ(edit("ab", 5, 10, 8, "Right Left Left Left x Enter"), "xab");
    EXPECT_EQ(io.bells, 2);
}

TEST_F(Editors, EndingKeysGiveTheirExitCodes) {
    struct Case {
        const char* key;
        int exitcode;
    };
    // Each of these keys ends the field and hands over the text. Those without a code of their own
    // report 0, so a caller cannot tell PgDn from F1 by EXITCODE alone.
    const Case cases[] = {{"Enter", 1}, {"Ctrl-Left", 2}, {"Up", 3},        {"Down", 4},
                          {"End", 5},   {"Esc", 6},       {"Home", 7},      {"PgDn", 0},
                          {"PgUp", 0},  {"F1", 0},        {"Ctrl-Right", 0}};
    for (const Case& k : cases) {
        // Starts from a value no case expects, so that an exit code of 0 proves the editor wrote
        // it.
        tk.EXITCODE = static_cast<EndKey>(-1);
        EXPECT_EQ(edit("", 5, 10, 8, std::string("h i ") + k.key), "hi") << k.key;
        EXPECT_EQ(tk.EXITCODE, k.exitcode) << k.key;
    }
    // Left only moves within the field.
    EXPECT_EQ(edit("", 6, 10, 8, "h i Left Enter"), "hi");
    EXPECT_EQ(tk.EXITCODE, 1);
}

TEST_F(Editors, CursorIsShownWithTheInsertShape) {
    // Queued ahead of the Enter, so the snapshot catches the empty field waiting for its first
    // key, in insert mode.
    io.keys.snap("open");
    edit("", 5, 10, 8, "Enter");
    const platform::Cursor& c = snap("open").cursor;
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.start, 3);
    EXPECT_EQ(c.end, 6);
    EXPECT_EQ(c.col, 10);
}

TEST_F(Editors, NumberFieldStartsEmptyForZero) {
    // A marker in the field's first cell. It survives because a start value of 0 prints nothing,
    // not even blanks or a "0".
    io.cells.at(12, 63).ch = '#';
    io.keys.snap("open");
    EXPECT_EQ(number(0, 4, "Enter"), 0);
    EXPECT_EQ(snap("open").at(12, 63).ch, '#');
    EXPECT_EQ(snap("open").cursor.col, 63);
    EXPECT_EQ(tk.EXITCODE, 1);
}

TEST_F(Editors, NumberFieldValues) {
    struct Case {
        double start;
        const char* keys;
        double value;
        int bells;
    };
    // A first "0", "+" or "." is swallowed silently, so ". 5" gives 5, while a later point counts,
    // as in 1.5. A letter rings and is skipped. "1 - 2" is accepted without a bell, yet gives 1.
    // With a start value the first digit replaces it, but after Left the digit is inserted: 15
    // becomes 105.
    const Case cases[] = {
        {0, "1 2 Enter", 12, 0},
        {0, ". 5 Enter", 5, 0},
        {0, "- 3 Enter", -3, 0},
        {0, "0 7 Enter", 7, 0},
        {0, "+ 4 Enter", 4, 0},
        {0, "1 a 2 Enter", 12, 1},
        {0, "x Enter", 0, 1},
        {0, "1 2 3 4 Enter", 1234, 0},
        {0, "1 2 3 4 5 Enter", 1234, 1},
        {0, "1 . 5 Enter", 1.5, 0},
        {0, "- Enter", 0, 0},
        {0, "1 - 2 Enter", 1, 0},
        {0, "7 Esc", 7, 0},
        {0, "Esc", 0, 0},
        {15, "Enter", 15, 0},
        {15, "9 Enter", 9, 0},
        {15, "Esc", 15, 0},
        {15, "Left 0 Enter", 105, 0},
        {-2.5, "Enter", -2.5, 0},
        {0, "3 Up", 3, 0},
    };
    for (const Case& k : cases) {
        SetUp();
        const int bells = io.bells;
        EXPECT_DOUBLE_EQ(number(k.start, 4, k.keys), k.value) << k.start << " " << k.keys;
        EXPECT_EQ(io.bells - bells, k.bells) << k.start << " " << k.keys;
    }
}

TEST_F(Editors, NumberFieldShowsMinusButNotAFirstZeroPlusOrPoint) {
    // The keys are queued here and number gets an empty list, because the snapshot has to fall
    // between the sign and the Enter.
    io.keys.press("-").snap("minus").press("Enter");
    number(0, 4, "");
    EXPECT_EQ(row_text(snap("minus"), 12, 63, 2), "- ");
    EXPECT_EQ(snap("minus").cursor.col, 64);
    // These are dropped without a trace: the cell stays blank, the cursor stays in column 63 and
    // the value stays 0.
    for (const char* first : {"0", "+", "."}) {
        SetUp();
        io.keys.press(first).snap(first).press("Enter");
        EXPECT_EQ(number(0, 4, ""), 0);
        EXPECT_EQ(row_text(snap(first), 12, 63, 2), "  ") << first;
        EXPECT_EQ(snap(first).cursor.col, 63) << first;
    }
}

TEST_F(Editors, OneKeyIn) {
    struct Case {
        const char* key;
        const char* text;
        int exitcode, keycode;
    };
    // A letter comes back in KEYTEXT with KEYCODE 0. Other keys leave the text empty and give a
    // code: 13 and 27 for Enter and Esc, the PC scan code for extended keys. Plain Left is 2 here
    // and Ctrl-Left 0, unlike in a text field, where Left moves the cursor.
    const Case cases[] = {{"F1", "", 0, 59},    {"q", "q", 0, 0},          {"Enter", "", 1, 13},
                          {"Esc", "", 6, 27},   {"Left", "", 2, 75},       {"Up", "", 3, 72},
                          {"Down", "", 4, 80},  {"End", "", 5, 79},        {"Home", "", 7, 71},
                          {"Right", "", 8, 77}, {"Ctrl-Left", "", 0, 115}, {"PgDn", "", 0, 81}};
    for (const Case& k : cases) {
        io.keys.press(k.key);
        // A leftover from an earlier key, which has to be cleared even when the new key has no
        // text.
        tk.KEYTEXT = "old";
        ONEKEYIN(tk);
        EXPECT_EQ(tk.KEYTEXT, k.text) << k.key;
        EXPECT_EQ(tk.EXITCODE, k.exitcode) << k.key;
        EXPECT_EQ(tk.KEYCODE, k.keycode) << k.key;
    }
}

TEST_F(Editors, WaitsBlockInsteadOfPolling) {
    io.keys.idle(30).type("x");
    ONEKEYIN(tk);
    EXPECT_EQ(tk.KEYTEXT, "x");
    EXPECT_LE(io.input_waits, 40);  // a wait per second or so, not thousands of polls
    EXPECT_GE(io.input_waits, 1);
}

TEST_F(Editors, ClickDuringAPlainFieldIsDropped) {
    io.keys.click(5, 12).type("a");
    EXPECT_EQ(edit("", 5, 10, 8, "Enter"), "a");
    // Installed after the edit has ended, so it can be called just if the edit left the click
    // behind for KEYREAD to find.
    tk.clickTargets = [](int, int) -> bool {
        ADD_FAILURE() << "a dropped click came back";
        return false;
    };
    io.keys.press("Enter");
    KEYREAD(tk);
    EXPECT_EQ(tk.EXITCODE, 1);
}

// The screens with click targets: KEYREAD and MTEXTINP.
struct TargetHit {
    // Serves both as the record of a click and as the exception by which a target ends the wait.
    int row, col;
};

class PointerFields : public Editors {
  protected:
    void SetUp() override {
        Editors::SetUp();
        tk.BOXREGION = Region{6, 13, 23, 78, 72, 15};
        tk.SCRNMODE = "DD";
        // Row 8 plays a target that takes over by throwing. Any other row returns false, meaning
        // that the click hit nothing.
        tk.clickTargets = [this](int row, int col) {
            clicks.push_back({row, col});
            if (row == 8) throw TargetHit{row, col};
            return false;
        };
    }
    std::vector<TargetHit> clicks;
};

TEST_F(PointerFields, KeyReadEndsOnEnterExtendedKeysAndClicks) {
    // Letters do not end KEYREAD; "abc" is read past and the Enter ends it.
    io.keys.type("abc").press("Enter");
    KEYREAD(tk);
    EXPECT_EQ(tk.EXITCODE, 1);
    EXPECT_EQ(tk.KEYCODE, 13);
    EXPECT_TRUE(tk.PTRSHOWN);
    EXPECT_TRUE(io.mouse_shown());
    // Character positions become pointer units of 8 per cell, counted from 0: row 6 gives (6 - 1)
    // * 8 = 40 and column 78 gives (78 - 1) * 8 = 616.
    const platform::PointerLimits& lim = io.mouse_limits();
    EXPECT_EQ(lim.vmin, 40);
    EXPECT_EQ(lim.hmin, 96);
    EXPECT_EQ(lim.vmax, 176);
    EXPECT_EQ(lim.hmax, 616);

    struct Case {
        const char* key;
        int exitcode;
    };
    // KEYREAD reports 9 for extended keys without a code of their own, where ONEKEYIN reports 0.
    for (const Case& k : {Case{"Left", 2}, Case{"Up", 3}, Case{"Down", 4}, Case{"End", 5},
                          Case{"Home", 7}, Case{"Right", 8}, Case{"PgDn", 9}, Case{"F1", 9}}) {
        io.keys.press(k.key);
        KEYREAD(tk);
        EXPECT_EQ(tk.EXITCODE, k.exitcode) << k.key;
        EXPECT_EQ(tk.KEYTEXT, "") << k.key;
    }

    io.keys.click(2, 2).click(19, 30);  // the first is outside the region and never seen
    KEYREAD(tk);
    EXPECT_EQ(tk.EXITCODE, 0);
    EXPECT_EQ(tk.CLICKROW, 19);
    EXPECT_EQ(tk.CLICKCOL, 30);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(tk.PTRSHOWN);

    // The target's exception passes out through KEYREAD, so callers have to expect it. Esc leaves
    // the same way, as RedrawMain, instead of setting an exit code.
    io.keys.click(8, 20);
    EXPECT_THROW(KEYREAD(tk), TargetHit);
    io.keys.press("Esc");
    EXPECT_THROW(KEYREAD(tk), RedrawMain);
}

TEST_F(PointerFields, MouseFieldHandsClicksToTheTargets) {
    std::string text = "old";
    // The first click misses and the edit goes on, as the snapshot and the typed "ne" require. The
    // second falls on row 8 and ends the edit by exception.
    io.keys.click(19, 30).snap("after-miss").type("ne").click(8, 40);
    io.locate(10, 26);
    tk.MAXLEN = 40;
    try {
        MTEXTINP(tk, text);
        FAIL() << "the target did not end the edit";
    } catch (const TargetHit& hit) {
        EXPECT_EQ(hit.col, 40);
    }
    EXPECT_EQ(text, "old");  // what was typed is not taken over
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].row, 19);
    EXPECT_EQ(tk.CLICKROW, 8);
    EXPECT_EQ(tk.CLICKCOL, 40);
    EXPECT_EQ(io.mouse_limits().hmax, 616);

    io.keys.type("xy").press("Enter");
    io.locate(10, 26);
    MTEXTINP(tk, text);
    EXPECT_EQ(text, "xy");
    EXPECT_EQ(tk.MAXLEN, 0);
    EXPECT_FALSE(tk.PTRSHOWN);  // a key hides the pointer
}

TEST_F(PointerFields, MouseFieldShowsThePointerUntilAKey) {
    std::string text;
    io.keys.type("a").press("Enter");
    io.locate(8, 61);
    MTEXTINP(tk, text);
    EXPECT_EQ(text, "a");
    // One look per key, "a" and Enter; more entries would mean that the editor polls without need.
    ASSERT_EQ(io.shown_at_poll.size(), 2u);
    EXPECT_TRUE(io.shown_at_poll[0]);
    EXPECT_FALSE(io.shown_at_poll[1]);  // hidden after the first key, and it stays so
    EXPECT_FALSE(tk.PTRSHOWN);
    EXPECT_FALSE(io.mouse_shown());
}

TEST_F(PointerFields, AddDialogueKeepsThePointerHiddenAndIgnoresClicks) {
    tk.SCRNMODE = "AR";
    // Shown on purpose beforehand, so that the hidden pointer below is the work of MTEXTINP in
    // this screen mode.
    PTRSHOW(tk);
    std::string text;
    io.keys.click(8, 40).type("9").press("Enter");
    io.locate(8, 61);
    tk.MAXLEN = 6;
    MTEXTINP(tk, text);
    EXPECT_EQ(text, "9");
    EXPECT_TRUE(clicks.empty());
    ASSERT_EQ(io.shown_at_poll.size(), 3u);  // the click and the two keys
    for (bool shown : io.shown_at_poll) EXPECT_FALSE(shown);
    EXPECT_FALSE(tk.PTRSHOWN);
    EXPECT_FALSE(io.mouse_shown());
}

TEST(PointerServices, KeepPtrShownInStep) {
    ScriptPlatform io;
    Tk tk{io};
    PTRSHOW(tk);
    EXPECT_TRUE(tk.PTRSHOWN);
    EXPECT_TRUE(io.mouse_shown());
    PTRHIDE(tk);
    EXPECT_FALSE(tk.PTRSHOWN);
    EXPECT_FALSE(io.mouse_shown());
    PTRLIMITS(tk, 8, 16, 24, 32);
    EXPECT_EQ(io.mouse_limits().vmin, 8);
    EXPECT_EQ(io.mouse_limits().hmin, 16);
    EXPECT_EQ(io.mouse_limits().vmax, 24);
    EXPECT_EQ(io.mouse_limits().hmax, 32);
    io.keys.click(2, 3);
    // The press comes back in pointer units: row 2, column 3 is y = (2 - 1) * 8 and x = (3 - 1) *
    // 8.
    const Press p = PTRPRESS(tk);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 8);
}

}  // namespace
}  // namespace memora::screen
