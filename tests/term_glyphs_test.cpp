// How the terminal backend shows cells without curses: the PC colour order on the
// terminal's colours, and the stand-ins for code page 437 where the locale has no Unicode.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/term/glyphs.h"

namespace memora::platform::term {
namespace {

TEST(TermGlyphs, PcColoursMapOntoTheTerminalsColours) {
    // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey;
    // terminal: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
    const int want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansi_colour(pc), want[pc]) << "PC colour " << pc;
}

TEST(TermGlyphs, EveryCodeHasAPrintableStandIn) {
    for (int code = 0; code < 256; ++code) {
        const AsciiGlyph g = ascii_glyph(static_cast<std::uint8_t>(code));
        EXPECT_GE(g.ascii, 32) << code;
        EXPECT_LE(g.ascii, 126) << code;
        if (code >= 32 && code <= 126) {
            EXPECT_EQ(g.ascii, code);
            EXPECT_EQ(g.acs, 0) << code;
        }
    }
}

TEST(TermGlyphs, FrameCharactersUseTheLineDrawingSet) {
    // Every frame style's characters, double lines drawn as the single ones.
    struct Shape {
        std::uint8_t code;
        char acs;
    };
    const Shape shapes[] = {
        {0xDA, 'l'}, {0xC4, 'q'}, {0xBF, 'k'}, {0xB3, 'x'}, {0xC0, 'm'}, {0xD9, 'j'},
        {0xC9, 'l'}, {0xCD, 'q'}, {0xBB, 'k'}, {0xBA, 'x'}, {0xC8, 'm'}, {0xBC, 'j'},
        {0xD6, 'l'}, {0xB7, 'k'}, {0xD3, 'm'}, {0xBD, 'j'}, {0xD5, 'l'}, {0xB8, 'k'},
        {0xD4, 'm'}, {0xBE, 'j'}, {0xC3, 't'}, {0xB4, 'u'}, {0xC2, 'w'}, {0xC1, 'v'},
        {0xC5, 'n'}, {0xCE, 'n'}, {0xB0, 'a'}, {0xDB, '0'}, {0xDC, '0'}, {0xDF, '0'},
    };
    for (const Shape& s : shapes) EXPECT_EQ(ascii_glyph(s.code).acs, s.acs) << int(s.code);
    // Without the line-drawing set the frames still read as frames.
    EXPECT_EQ(ascii_glyph(0xC9).ascii, '+');
    EXPECT_EQ(ascii_glyph(0xCD).ascii, '-');
    EXPECT_EQ(ascii_glyph(0xBA).ascii, '|');
}

}  // namespace
}  // namespace memora::platform::term
