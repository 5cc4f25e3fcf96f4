#include "platform/term/glyphs.h"

#include <string_view>

namespace memora::platform::term {

namespace {

// The PC's colour order is blue-green-red bits; the terminal's is red-green-blue.
constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Plain ASCII look-alikes of all 256 codes (32-126 are themselves).
constexpr std::string_view ASCII =
    " oo*****#oomfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"
    ".:#|++++++|+++++++++-++++++++-+++++++++++++#####"
    "aBGpSsmtFTOd8fen=+><()/~o..vn2# ";
static_assert(ASCII.size() == 256);

// The line-drawing letters of the box characters 179-218.
constexpr std::string_view BOX_ACS = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(BOX_ACS.size() == 218 - 179 + 1);

// The other codes that the line-drawing set has a shape for.
struct AcsShape {
    std::uint8_t code;
    char acs;
};
// clang-format off
constexpr AcsShape OTHER_ACS[] = {
    {4, '`'}, {7, '~'}, {24, '-'}, {25, '.'}, {26, '+'}, {27, ','},  // diamond, bullets, arrows
    {156, '}'}, {227, '{'}, {241, 'g'}, {242, 'z'}, {243, 'y'},       // pound, pi, +-, >=, <=
    {248, 'f'}, {249, '~'},                                          // degree, bullet
    {176, 'a'}, {177, 'a'}, {178, 'a'},                              // the shades
    {219, '0'}, {220, '0'}, {221, '0'}, {222, '0'}, {223, '0'},      // the blocks
};
// clang-format on

char acs_letter(std::uint8_t code) {
    if (code >= 179 && code <= 218) return BOX_ACS[code - 179];
    for (const AcsShape& s : OTHER_ACS) {
        if (s.code == code) return s.acs;
    }
    return 0;
}

}  // namespace

int ansi_colour(int pc_colour) {
    const int c = pc_colour & 15;
    return PC_TO_ANSI[c & 7] + (c & 8);
}

AsciiGlyph ascii_glyph(std::uint8_t code) { return AsciiGlyph{acs_letter(code), ASCII[code]}; }

}  // namespace memora::platform::term
