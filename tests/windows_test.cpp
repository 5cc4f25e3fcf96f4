// Windows, boxes and saved blocks: cells, attributes and the block layout.
#include "screen/windows.h"

#include <gtest/gtest.h>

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

// A screen where every cell differs from its neighbours in character and attribute, so a
// block restored one cell off, or with a swapped byte, shows.
class Windows : public ::testing::Test {
  protected:
    // Runs before each test, and tests that draw several boxes call it again by hand to get the
    // untouched pattern back between them.
    void SetUp() override {
        // Characters run from '!' (33) to 'z' (122), so the pattern holds no blank, no
        // line-drawing character and no 0xB0 shade. Finding one of those in a cell proves that the
        // code under test wrote it.
        for (int r = 1; r <= platform::ROWS; ++r)
            for (int c = 1; c <= platform::COLS; ++c)
                io.cells.at(r, c) = Cell{static_cast<std::uint8_t>('!' + (r * 7 + c) % 90),
                                         static_cast<std::uint8_t>((r * 13 + c * 5) % 256)};
        io.cells.cursor = {7, 9, false, 6, 7};
        // Taken last, so the copy holds both the pattern and the cursor. The tests compare against
        // it to see what changed and what did not.
        before = io.cells;
    }
    ScriptPlatform io;
    // Tk is bound to io, and members are built in order of declaration, so io has to stay above
    // it.
    Tk tk{io};
    platform::Cells before;
};

TEST(Attributes, MakeAndSplitFollowTheHardwareByte) {
    // A foreground of 16 or more carries the blink flag, which moves to bit 7: 30 is 16 + 14,
    // giving 128 + 14 = 142.
    EXPECT_EQ(MAKEATTR(30, 0), 142);  // blinking yellow on black
    EXPECT_EQ(MAKEATTR(14, 0), 14);
    EXPECT_EQ(MAKEATTR(15, 4), 0x4F);
    EXPECT_EQ(MAKEATTR(7, 9), 151);  // a background of 8 or more lands in the blink bit
    EXPECT_EQ(MAKEATTR(0, 8), 128);
    EXPECT_EQ(SPLITATTR(142).fg, 30);
    EXPECT_EQ(SPLITATTR(142).bg, 0);
    EXPECT_EQ(SPLITATTR(0x4F).fg, 15);
    EXPECT_EQ(SPLITATTR(0x4F).bg, 4);
    // 151 was made from 7 on 9 but splits into 23 on 1, because bit 7 is read back as blink.
    // Splitting yields foregrounds 0 to 31 and backgrounds 0 to 7.
    EXPECT_EQ(SPLITATTR(151).fg, 23);
    EXPECT_EQ(SPLITATTR(151).bg, 1);
    // The round trip holds from byte to pair to byte. The other direction does not, since 7 on 9
    // and 23 on 1 share one byte.
    for (int a = 0; a < 256; ++a) EXPECT_EQ(MAKEATTR(SPLITATTR(a).fg, SPLITATTR(a).bg), a);
}

TEST_F(Windows, SavedBlockHasSizeBytesThenCharAttrCells) {
    // Both corners are inclusive, so equal corners save one cell: two size bytes, then character
    // and attribute.
    std::string one = SAVEBLK(tk, 3, 5, 3, 5);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(one[1], 0);
    EXPECT_EQ(static_cast<std::uint8_t>(one[2]), io.cells.at(3, 5).ch);
    EXPECT_EQ(static_cast<std::uint8_t>(one[3]), io.cells.at(3, 5).attr);

    std::string block = SAVEBLK(tk, 10, 11, 20, 68);
    ASSERT_EQ(block.size(), 2u + 2u * 11u * 58u);
    // The size bytes hold rows and columns less one: rows 10 to 20 are 11, stored as 10, and
    // columns 11 to 68 are 58, stored as 57.
    EXPECT_EQ(block[0], 10);
    EXPECT_EQ(block[1], 57);
    // Row by row, left to right: the second row starts after 58 cells.
    EXPECT_EQ(static_cast<std::uint8_t>(block[2 + 2 * 58]), io.cells.at(11, 11).ch);
    // Offset 3 into the row is the attribute of its second cell. That attribute is 203, which a
    // signed char would turn negative, hence the cast.
    EXPECT_EQ(static_cast<std::uint8_t>(block[2 + 2 * 58 + 3]), io.cells.at(11, 12).attr);
}

TEST_F(Windows, SaveThenRestoreUndoesAWindowExactly) {
    // The block has to cover everything the box touches: the frame on rows 11 to 19 and columns 13
    // to 67, and the shadow, which reaches left to column 11 and down to row 20.
    std::string block = SAVEBLK(tk, 10, 11, 20, 68);
    TITLEBOX(tk, 12, 14, 18, 66, 2, 14, 0, -2, 10, "-Information-");
    // Without this check a box that drew nothing would let the restore pass unnoticed.
    ASSERT_NE(io.cells.raw(), before.raw());
    RESTBLK(tk, block, 10, 11);
    EXPECT_EQ(io.cells.raw(), before.raw());
    EXPECT_EQ(io.cells.cursor.row, 7);
    EXPECT_EQ(io.cells.cursor.col, 9);
}

TEST_F(Windows, RestoreAtAnotherCornerReproducesThePicture) {
    std::string block = SAVEBLK(tk, 2, 3, 4, 8);
    // Only the top left corner is passed, as the extent comes from the block's own size bytes: 3
    // rows by 6 columns land on rows 20 to 22 and columns 70 to 75.
    RESTBLK(tk, block, 20, 70);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(io.cells.at(20 + r, 70 + c), before.at(2 + r, 3 + c));
    // The cells just above, right of and below the target show that nothing spills over.
    EXPECT_EQ(io.cells.at(19, 70), before.at(19, 70));
    EXPECT_EQ(io.cells.at(20, 76), before.at(20, 76));
    EXPECT_EQ(io.cells.at(23, 70), before.at(23, 70));
}

TEST_F(Windows, BlocksAndTextsPastTheScreenEdgeAreClipped) {
    std::string block = SAVEBLK(tk, 1, 1, 3, 3);
    RESTBLK(tk, block, 24, 79);  // only 2 x 2 of it fits
    // Has to be read before the PUTTEXT below, which overwrites this same cell with "b".
    EXPECT_EQ(io.cells.at(25, 80), before.at(2, 2));
    PUTTEXT(tk, "abc", 25, 79, 0x1E);  // the third character would be past the last cell
    EXPECT_EQ(row_text(io, 25, 79, 2), "ab");
}

TEST_F(Windows, PutTextWritesOneAttributeAndWrapsAtTheRowEnd) {
    PUTTEXT(tk, "Hello", 5, 78, 0x1E);
    EXPECT_EQ(row_text(io, 5, 78, 3), "Hel");
    EXPECT_EQ(row_text(io, 6, 1, 2), "lo");
    EXPECT_EQ(attr_at(io, 5, 78), 0x1E);
    EXPECT_EQ(attr_at(io, 6, 2), 0x1E);
    EXPECT_EQ(io.cells.at(6, 3), before.at(6, 3));
    PUTTEXT(tk, "", 9, 9, 0x1E);
    // raw() is row by row and counts from 0, so row 9, column 9 is index 8 * 80 + 8.
    EXPECT_EQ(io.cells.raw()[8 * 80 + 8], before.at(9, 9));
    EXPECT_EQ(io.cells.cursor.row, 7);  // direct writes never move the cursor
    EXPECT_EQ(io.cells.cursor.col, 9);
}

TEST_F(Windows, SetAttrKeepsTheCharacters) {
    // The rectangle is given as top, left, bottom, right, all inclusive, so nine cells change.
    SETATTR(tk, 3, 4, 5, 6, 0x70);
    for (int r = 3; r <= 5; ++r)
        for (int c = 4; c <= 6; ++c) {
            EXPECT_EQ(attr_at(io, r, c), 0x70);
            EXPECT_EQ(char_at(io, r, c), before.at(r, c).ch);
        }
    EXPECT_EQ(io.cells.at(3, 7), before.at(3, 7));
    EXPECT_EQ(io.cells.at(6, 4), before.at(6, 4));
}

TEST_F(Windows, DoubleBoxWithTitleAndDimmedShadow) {
    TITLEBOX(tk, 12, 14, 18, 66, 2, 14, 0, -2, 10, "-Information-");
    // Frame one cell outside the inside.
    EXPECT_EQ(row_text(io, 11, 13, 16), "\xC9[-Information-]");
    EXPECT_EQ(char_at(io, 11, 67), 0xBB);
    EXPECT_EQ(char_at(io, 11, 30), 0xCD);
    EXPECT_EQ(row_text(io, 15, 13, 3), "\xBA  ");
    EXPECT_EQ(char_at(io, 15, 67), 0xBA);
    EXPECT_EQ(row_text(io, 19, 13, 2), "\xC8\xCD");
    EXPECT_EQ(char_at(io, 19, 67), 0xBC);
    EXPECT_EQ(row_text(io, 18, 14, 53), std::string(53, ' '));
    // Brackets in the frame colour, the title text in its own colour on the box background.
    EXPECT_EQ(attr_at(io, 11, 14), 14);
    // The 13 title characters fill columns 15 to 27 between brackets at 14 and 28. Only the
    // foreground comes from the title colour; the background is that of the box attribute.
    EXPECT_EQ(attr_at(io, 11, 15), attr_of(10, 0));
    EXPECT_EQ(attr_at(io, 11, 27), attr_of(10, 0));
    EXPECT_EQ(attr_at(io, 11, 28), 14);
    EXPECT_EQ(attr_at(io, 15, 40), 14);
    // Shadow -2: attribute 8 on columns 11-12 from row 12 to 19, and on row 20 to column 65.
    for (int r = 12; r <= 19; ++r) {
        EXPECT_EQ(attr_at(io, r, 11), 8) << r;
        EXPECT_EQ(attr_at(io, r, 12), 8) << r;
        EXPECT_EQ(char_at(io, r, 11), before.at(r, 11).ch) << r;
    }
    // The shadow is the frame's outline moved one row down and two columns left, so it starts
    // below the frame's top row and ends at column 65, two short of the frame's right side.
    EXPECT_EQ(io.cells.at(11, 11), before.at(11, 11));
    EXPECT_EQ(attr_at(io, 20, 11), 8);
    EXPECT_EQ(attr_at(io, 20, 65), 8);
    EXPECT_EQ(char_at(io, 20, 40), before.at(20, 40).ch);
    EXPECT_EQ(io.cells.at(20, 66), before.at(20, 66));
    EXPECT_EQ(io.cells.at(12, 68), before.at(12, 68));
}

TEST_F(Windows, FrameStyles) {
    struct Case {
        int style;
        const char* top;     // top-left, top edge, top-right
        const char* middle;  // left side, blank, right side
        const char* bottom;
    };
    // Styles outside 1 to 5 still draw a frame, made of blanks in the box attribute.
    const Case cases[] = {
        {1, "\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"},
        {2, "\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC"},
        {3, "\xD6\xC4\xB7", "\xBA \xBA", "\xD3\xC4\xBD"},
        {4, "\xD5\xCD\xB8", "\xB3 \xB3", "\xD4\xCD\xBE"},
        {5, "\xDC\xDC\xDC", "\xDD \xDE", "\xDF\xDF\xDF"},
        {0, "   ", "   ", "   "},
        {-1, "   ", "   ", "   "},
        {6, "   ", "   ", "   "},
    };
    for (const Case& k : cases) {
        // A fresh pattern for each style matters most for the blank ones: on an old screen, -1
        // would pass on the blanks left by 0.
        SetUp();
        // Two rows by one column inside is enough to show each corner, edge and side, with the
        // side repeated once.
        TITLEBOX(tk, 5, 10, 6, 10, k.style, 0x1F, 0, 0, 10, "");
        EXPECT_EQ(row_text(io, 4, 9, 3), k.top) << k.style;
        EXPECT_EQ(row_text(io, 5, 9, 3), k.middle) << k.style;
        EXPECT_EQ(row_text(io, 6, 9, 3), k.middle) << k.style;
        EXPECT_EQ(row_text(io, 7, 9, 3), k.bottom) << k.style;
        for (int r = 4; r <= 7; ++r)
            for (int c = 9; c <= 11; ++c) EXPECT_EQ(attr_at(io, r, c), 0x1F) << k.style;
        EXPECT_EQ(io.cells.at(3, 9), before.at(3, 9)) << k.style;
        EXPECT_EQ(io.cells.at(8, 11), before.at(8, 11)) << k.style;
        EXPECT_EQ(io.cells.at(5, 12), before.at(5, 12)) << k.style;
        EXPECT_EQ(io.cells.at(5, 8), before.at(5, 8)) << k.style;
    }
}

TEST_F(Windows, TitleIsCutToTheInsideLessTwo) {
    // Inside of 10 columns (11..20): at most 8 title characters.
    TITLEBOX(tk, 5, 11, 6, 20, 1, 0x1F, 0, 0, 14, "ABCDEFGHIJK");
    EXPECT_EQ(row_text(io, 4, 10, 12), "\xDA[ABCDEFGH]\xBF");
    SetUp();
    TITLEBOX(tk, 5, 11, 6, 20, 1, 0x1F, 0, 0, 14, "abcdefgh");  // an exact fit
    EXPECT_EQ(row_text(io, 4, 10, 12), "\xDA[abcdefgh]\xBF");
    EXPECT_EQ(attr_at(io, 4, 11), 0x1F);
    EXPECT_EQ(attr_at(io, 4, 19), attr_of(14, 1));
    EXPECT_EQ(attr_at(io, 4, 20), 0x1F);
    SetUp();
    // Seven characters take columns 12 to 18, the bracket moves in to 19, and the frame's edge
    // shows again at 20.
    TITLEBOX(tk, 5, 11, 6, 20, 1, 0x1F, 0, 0, 14, "ABCDEFG");  // one short: an edge remains
    EXPECT_EQ(row_text(io, 4, 10, 12), "\xDA[ABCDEFG]\xC4\xBF");
    EXPECT_EQ(attr_at(io, 4, 19), 0x1F);
    EXPECT_EQ(attr_at(io, 4, 12), attr_of(14, 1));
}

TEST_F(Windows, NoTitleWhenEmptyOrTheInsideIsOneColumn) {
    // The two brackets alone need two columns, so a single column keeps its plain edge.
    TITLEBOX(tk, 5, 11, 6, 11, 2, 0x1F, 0, 0, 14, "Title");
    EXPECT_EQ(row_text(io, 4, 10, 3), "\xC9\xCD\xBB");
    EXPECT_EQ(attr_at(io, 4, 11), 0x1F);
    SetUp();
    TITLEBOX(tk, 5, 11, 6, 20, 2, 0x1F, 0, 0, 14, "");
    EXPECT_EQ(row_text(io, 4, 10, 12), "\xC9" + std::string(10, '\xCD') + "\xBB");
    for (int c = 10; c <= 21; ++c) EXPECT_EQ(attr_at(io, 4, c), 0x1F);
    SetUp();
    TITLEBOX(tk, 5, 11, 6, 12, 2, 0x1F, 0, 0, 14, "Title");  // two columns: only brackets
    EXPECT_EQ(row_text(io, 4, 10, 4), "\xC9[]\xBB");
}

TEST_F(Windows, ShadowKinds) {
    // Inside rows 10-12, columns 30-40: frame rows 9-13, columns 29-41.
    struct Case {
        int shadow;
        int attr;        // attribute written
        bool right;      // right and below rather than left and below
        bool character;  // light-shade characters
    };
    // Negative kinds only recolour and keep the characters beneath, and -7 acts as -3 does. A
    // positive kind is itself the attribute and also writes the shade character.
    const Case cases[] = {{-1, 0, false, false}, {-2, 8, false, false}, {-3, 8, true, false},
                          {-7, 8, true, false},  {1, 1, false, true},   {0x13, 0x13, false, true}};
    for (const Case& k : cases) {
        SetUp();
        TITLEBOX(tk, 10, 30, 12, 40, 1, 0x4F, 0, k.shadow, 14, "");
        // The side strip is two columns wide and touches the frame: 27 and 28 on the left, or 42
        // and 43 on the right.
        const int c1 = k.right ? 42 : 27, c2 = c1 + 1;
        // The strip below is as wide as the frame, 13 columns, moved two columns to the shadow's
        // side: 27 to 39, or 31 to 43.
        const int below1 = k.right ? 31 : 27, below2 = k.right ? 43 : 39;
        for (int r = 10; r <= 13; ++r)
            for (int c : {c1, c2}) {
                EXPECT_EQ(attr_at(io, r, c), k.attr) << k.shadow << " " << r << "," << c;
                EXPECT_EQ(char_at(io, r, c), k.character ? 0xB0 : before.at(r, c).ch);
            }
        for (int c = below1; c <= below2; ++c) {
            EXPECT_EQ(attr_at(io, 14, c), k.attr) << k.shadow << " 14," << c;
            EXPECT_EQ(char_at(io, 14, c), k.character ? 0xB0 : before.at(14, c).ch);
        }
        EXPECT_EQ(io.cells.at(9, c1), before.at(9, c1)) << k.shadow;
        EXPECT_EQ(io.cells.at(14, below1 - 1), before.at(14, below1 - 1)) << k.shadow;
        EXPECT_EQ(io.cells.at(14, below2 + 1), before.at(14, below2 + 1)) << k.shadow;
        EXPECT_EQ(io.cells.at(15, below1), before.at(15, below1)) << k.shadow;
    }
    SetUp();
    // Kind 0 draws no shadow, so the cells around the frame on both sides and below stay as they
    // were.
    TITLEBOX(tk, 10, 30, 12, 40, 1, 0x4F, 0, 0, 14, "");
    for (int c = 26; c <= 44; ++c) EXPECT_EQ(io.cells.at(14, c), before.at(14, c));
    for (int r = 9; r <= 14; ++r) {
        EXPECT_EQ(io.cells.at(r, 28), before.at(r, 28));
        EXPECT_EQ(io.cells.at(r, 42), before.at(r, 42));
    }
}

TEST_F(Windows, GrowingWindowEndsAsTheOneStepWindow) {
    ScriptPlatform other;
    Tk tk2{other};
    // Both screens must start alike, so the copy is made before either box is drawn.
    other.cells = io.cells;
    TITLEBOX(tk, 5, 10, 15, 60, 2, 0x1E, 0, -2, 10, "-Grow-");
    // The argument after the box attribute sets the growth: 0 draws in one step, while 3 grows
    // with pauses. The smaller stages must leave no trace in the final cells.
    TITLEBOX(tk2, 5, 10, 15, 60, 2, 0x1E, 3, -2, 10, "-Grow-");
    EXPECT_EQ(other.cells.raw(), io.cells.raw());
    EXPECT_GT(other.paused, 0);
    ScriptPlatform tall;
    Tk tk3{tall};
    // Copied from the saved pattern, because io already shows the first box.
    tall.cells = before;
    TITLEBOX(tk3, 3, 40, 22, 43, 1, 0x1E, -1, 1, 10, "T");  // taller than wide, no wait
    // Clears that first box from io, so that it can serve as the one-step reference again.
    SetUp();
    TITLEBOX(tk, 3, 40, 22, 43, 1, 0x1E, 0, 1, 10, "T");
    EXPECT_EQ(tall.cells.raw(), io.cells.raw());
    // A growth of -1 ends in the same picture without any pause.
    EXPECT_EQ(tall.paused, 0);
}

}  // namespace
}  // namespace memora::screen
