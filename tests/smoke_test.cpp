#include <gtest/gtest.h>

#include <string>

#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

using memora::platform::script::ScriptPlatform;

TEST(ScriptPlatform, PrintsAtTheCursorInTheColourInForce) {
    ScriptPlatform io;
    io.color(14, 1);
    io.locate(3, 79);
    io.print("abc");
    EXPECT_EQ(memora::testing::row_text(io, 3, 79, 2), "ab");
    EXPECT_EQ(memora::testing::row_text(io, 4, 1, 1), "c");
    EXPECT_EQ(memora::testing::attr_at(io, 3, 79), memora::testing::attr_of(14, 1));
}

// Control codes are glyphs like any other byte: each takes its cell and moves the cursor
// one on; nothing rings, moves back or starts a line.
TEST(ScriptPlatform, PrintsControlCodesAsGlyphsInTheirOwnCells) {
    ScriptPlatform io;
    io.locate(5, 10);
    const std::string text("a\x07\x08\r\n\x0c\x1b[2J\x7f\x00z", 13);
    io.print(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(io.cells.at(5, 10 + static_cast<int>(i)).ch, static_cast<unsigned char>(text[i]))
            << "byte " << i;
    }
    EXPECT_EQ(io.cells.cursor.row, 5);
    EXPECT_EQ(io.cells.cursor.col, 10 + static_cast<int>(text.size()));
    EXPECT_EQ(io.bells, 0);
}
