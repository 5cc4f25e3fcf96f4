#include <gtest/gtest.h>

#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

using memora::platform::script::ScriptPlatform;

TEST(ScriptPlatform, PrintsAtTheCursorInTheColourInForce) {
    ScriptPlatform io;
    io.color(14, 1);
    io.locate(3, 79);
    io.print("ab\x07" "c");
    EXPECT_EQ(memora::testing::row_text(io, 3, 79, 2), "ab");
    EXPECT_EQ(memora::testing::row_text(io, 4, 1, 1), "c");
    EXPECT_EQ(memora::testing::attr_at(io, 3, 79), memora::testing::attr_of(14, 1));
    EXPECT_EQ(io.bells, 1);
}
