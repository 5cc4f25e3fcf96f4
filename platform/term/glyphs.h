// How a cell looks on a terminal, before curses: the terminal colour of each PC colour,
// and the stand-in for each code page 437 glyph where the locale cannot show Unicode
// (the terminal's line-drawing set where it has the shape, else a plain ASCII character).
// Pure tables, so they are tested without a terminal.
#pragma once
#include <cstdint>

namespace memora::platform::term {

// The terminal's colour number (0-15, ANSI order: 1 red, 2 green, 3 yellow, 4 blue, ...)
// for a PC colour (0-15: 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9-15 the bright ones).
int ansi_colour(int pc_colour);

// A glyph drawn without Unicode: `acs` is the letter of the VT100 line-drawing character
// ('q' horizontal line, 'l' upper left corner, 'a' checker board, ...) or 0 for none;
// `ascii` is a printable ASCII character, used when acs is 0 (curses supplies its own
// fallback when the terminal lacks the line-drawing character).
struct AsciiGlyph {
    char acs = 0;
    char ascii = ' ';
};
AsciiGlyph ascii_glyph(std::uint8_t code);

}  // namespace memora::platform::term
