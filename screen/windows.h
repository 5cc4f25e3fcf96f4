// Windows, boxes and screen save: direct writes into the video memory that never move
// the cursor or use the printing colour. Callers keep every rectangle on the screen;
// anything outside it is clipped.
#pragma once
#include <cstdint>
#include <string>

#include "screen/toolkit.h"

namespace memora::screen {

struct FgBg {
    int fg = 7, bg = 0;
};

// Foreground 16-31 is the blinking variant of foreground - 16.
FgBg SPLITATTR(int attribute);
int MAKEATTR(int fg, int bg);

// Writes text into consecutive cells from (row, col), wrapping at the end of a row.
void PUTTEXT(Tk& tk, const std::string& text, int row, int col, int attribute);
// Sets the attribute of every cell of the rectangle; characters are untouched.
void SETATTR(Tk& tk, int top, int left, int bottom, int right, int attribute);
// The rectangle as a saved block: rows - 1, cols - 1, then (char, attr) cells row by row.
std::string SAVEBLK(Tk& tk, int top, int left, int bottom, int right);
// Writes a saved block back with its top-left cell at (top, left).
void RESTBLK(Tk& tk, const std::string& block, int top, int left);
// A framed window around the inside top..bottom, left..right (frame one cell outside).
void TITLEBOX(Tk& tk, int top, int left, int bottom, int right, int style, int colour, int growth,
              int shadow, int titleColour, const std::string& title);

}  // namespace memora::screen
