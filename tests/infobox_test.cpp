// The information box: where the message goes, what is seen during the pause, and the
// screen, keys and state after it.
#include "screen/infobox.h"

#include <gtest/gtest.h>

#include "platform/script/script_platform.h"
#include "screen/editors.h"
#include "tests/support/box_platforms.h"
#include "tests/support/screen_text.h"

namespace memora::screen {
namespace {

using platform::Cell;
using platform::script::ScriptPlatform;
using testing::attr_at;
using testing::attr_of;
using testing::char_at;
using testing::row_text;

using testing::PeekingPlatform;

// Each test starts on a patterned screen and keeps a copy of it, so a cell that the box fails to
// put back shows up as a difference.
class InfoBox : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::fill_with_pattern(io.cells);
        before = io.cells;
    }
    PeekingPlatform io;
    // Built from io, so it has to stay declared after it: members are initialised in declaration
    // order.
    Tk tk{io};
    platform::Cells before;
};

TEST(CentredColumn, ExactHalvesGoToTheEvenNeighbour) {
    struct Case {
        int length, column;
    };
    // The start is the centre less half the length. 31 gives 40 - 15.5 = 24.5, which goes down to
    // 24, while 53 gives 13.5, which goes up to 14; even lengths such as 30 need no rounding.
    const Case cases[] = {{31, 24}, {19, 30}, {20, 30}, {53, 14}, {30, 25}, {48, 16},
                          {44, 18}, {32, 24}, {1, 40},  {3, 38},  {0, 40}};
    for (const Case& k : cases) EXPECT_EQ(centred_column(40, k.length), k.column) << k.length;
    // With no length the centre itself is rounded. One half goes down and the other up, so neither
    // plain truncation nor rounding halves up would pass both.
    EXPECT_EQ(centred_column(40.5, 0), 40);
    EXPECT_EQ(centred_column(41.5, 0), 42);
}

TEST_F(InfoBox, ShowsTheMessageCentredInAYellowBoxForThreeSeconds) {
    INFOBOX(tk, "This Reminder Note is Required!");  // 31 characters
    const platform::Cells& s = io.during;
    // Row 11 is the frame's top edge and column 13 its left corner; the inside is columns 14 to
    // 66.
    EXPECT_EQ(row_text(s, 11, 13, 16), "\xC9[-Information-]");
    EXPECT_EQ(char_at(io, 11, 13), before.at(11, 13).ch);  // gone again
    // The 53 inside columns split into 10 blanks, the 31 characters at 24 to 54, and 12 blanks.
    EXPECT_EQ(row_text(s, 15, 14, 10), std::string(10, ' '));
    EXPECT_EQ(row_text(s, 15, 24, 31), "This Reminder Note is Required!");
    EXPECT_EQ(row_text(s, 15, 55, 12), std::string(12, ' '));
    EXPECT_EQ(testing::attr_at(s, 15, 24), attr_of(14, 0));
    EXPECT_EQ(testing::attr_at(s, 11, 15), attr_of(10, 0));
    EXPECT_EQ(testing::attr_at(s, 20, 11), 8);  // the dimmed shadow
    // The shadow changes only the attribute; the character underneath stays readable.
    EXPECT_EQ(s.at(20, 11).ch, before.at(20, 11).ch);
    EXPECT_EQ(io.bells_at_pause, 2);  // both beeps before the pause
    EXPECT_EQ(io.bells, 2);
    EXPECT_DOUBLE_EQ(io.paused, 3.0);
}

TEST_F(InfoBox, MessageColumnsHalvesToEven) {
    struct Case {
        std::string message;
        int column;
    };
    const Case cases[] = {
        {"Error in Time Input", 30},
        {"Reminder Time Error!", 30},
        {"The Reminder Note is Required!", 25},
        {"Entered Date for One Time Reminder is Incorrect!", 16},
        {"Date for this One Time Reminder has expired!", 18},
        {std::string(53, 'x'), 14},
    };
    for (const Case& k : cases) {
        // Refills the screen and its copy for each message. The bell count, the pause total and tk
        // are not reset here, so the loop checks none of them.
        SetUp();
        INFOBOX(tk, k.message);
        const int len = static_cast<int>(k.message.size());
        EXPECT_EQ(row_text(io.during, 15, k.column, len), k.message) << k.message;
        // A message of 53 characters fills the inside, so its left neighbour is the frame's bar at
        // column 13; shorter ones have a blank there.
        EXPECT_EQ(io.during.at(15, k.column - 1).ch, k.column == 14 ? 0xBA : ' ') << k.message;
        EXPECT_EQ(io.cells.cursor.row, 15);
        EXPECT_EQ(io.cells.cursor.col, k.column + len) << k.message;  // after the message
    }
}

TEST_F(InfoBox, LeavesTheScreenAsItWasAndOnlyRegionColourAndCursorChanged) {
    // These bounds all differ from the expected 12, 14, 18 and 66, so a region left unset cannot
    // pass.
    tk.BOXREGION = Region{6, 13, 23, 78, 72, 15};
    io.color(3, 1);
    INFOBOX(tk, "Reminder Time Error!");
    EXPECT_EQ(io.cells.raw(), before.raw());
    EXPECT_EQ(tk.BOXREGION.top, 12);
    EXPECT_EQ(tk.BOXREGION.left, 14);
    EXPECT_EQ(tk.BOXREGION.bottom, 18);
    EXPECT_EQ(tk.BOXREGION.right, 66);
    EXPECT_EQ(tk.BOXREGION.ptrCol, 72);  // the pointer's home is not the box's business
    // Colour 3 on 1 was set before the call; the box's own 14 on 0 stays in force after it.
    EXPECT_EQ(io.fg(), 14);
    EXPECT_EQ(io.bg(), 0);
}

TEST_F(InfoBox, KeysTypedMeanwhileAreReadAfterwards) {
    // The keys are queued before the box opens, so they are already waiting during its pause.
    io.keys.type("ab").press("Enter");
    INFOBOX(tk, "Error in Time Input");
    // Stops here if the box used up the keys, since the field below has to read them.
    ASSERT_FALSE(io.keys.empty());
    io.locate(3, 10);
    std::string text;
    TEXTINP(tk, text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(tk.EXITCODE, 1);
}

TEST_F(InfoBox, AnOverlongMessageIsCutToTheInside) {
    INFOBOX(tk, std::string(60, 'y'));
    // Of 60 characters 53 remain, in columns 14 to 66, so both frame bars stay whole.
    EXPECT_EQ(row_text(io.during, 15, 14, 53), std::string(53, 'y'));
    EXPECT_EQ(io.during.at(15, 67).ch, 0xBA);
    EXPECT_EQ(io.during.at(15, 13).ch, 0xBA);
    EXPECT_EQ(io.cells.raw(), before.raw());
}

}  // namespace
}  // namespace memora::screen
