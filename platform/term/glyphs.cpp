#include "platform/term/glyphs.h"

#include <string_view>

namespace memora::platform::term {

namespace {

// The PC's colour order is blue-green-red bits; the terminal's is red-green-blue.
constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Plain ASCII look-alikes of all 256 codes (32-126 are themselves).
constexpr std::string_view ASCII =
    " oo*****#oomfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"
    ".:#|++++++|+++++++++-++++++++-+++++++++++++#####"
    "aBGpSsmtFTOd8fen=+><()/~o..vn2# ";
static_assert(ASCII.size() == 256);

// The line-drawing letters of the box characters 179-218.
constexpr std::string_view BOX_ACS = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(BOX_ACS.size() == 218 - 179 + 1);

char acs_letter(std::uint8_t code) {
    if (code >= 179 && code <= 218) return BOX_ACS[code - 179];
    switch (code) {
        case 4: return '`';    // diamond
        case 7: return '~';    // bullet
        case 24: return '-';   // arrow up
        case 25: return '.';   // arrow down
        case 26: return '+';   // arrow right
        case 27: return ',';   // arrow left
        case 156: return '}';  // pound sterling
        case 176: case 177: case 178: return 'a';  // the shades: checker board
        case 219: case 220: case 221: case 222: case 223: return '0';  // blocks
        case 227: return '{';  // pi
        case 241: return 'g';  // plus/minus
        case 242: return 'z';  // greater or equal
        case 243: return 'y';  // less or equal
        case 248: return 'f';  // degree
        case 249: return '~';  // bullet operator
        default: return 0;
    }
}

}  // namespace

int ansi_colour(int pc_colour) {
    const int c = pc_colour & 15;
    return PC_TO_ANSI[c & 7] + (c & 8);
}

AsciiGlyph ascii_glyph(std::uint8_t code) { return AsciiGlyph{acs_letter(code), ASCII[code]}; }

}  // namespace memora::platform::term
