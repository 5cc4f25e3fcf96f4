// The field editors, key input and pointer services. Every editor keeps its text on the
// screen and reads it back from the cells when it ends; EXITCODE says which key ended it
// (EndKey, screen/toolkit.h). Key input and the pointer services are in editors.cpp, the field
// editors in fields.cpp; both call only the platform.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "screen/toolkit.h"

namespace memora::screen {

// Pointer services, in pointer units of 8 per cell, (0, 0) at row 1, column 1.
// PTRSHOW and PTRHIDE keep PTRSHOWN in step themselves.
void PTRSHOW(Tk& tk);
void PTRHIDE(Tk& tk);
void PTRSETPOS(Tk& tk, int x, int y);
void PTRLIMITS(Tk& tk, int vmin, int hmin, int vmax, int hmax);
struct Press {
    int count = 0, x = 0, y = 0;
};
Press PTRPRESS(Tk& tk);

// Waits for one key: KEYTEXT, EXITCODE and KEYCODE as EndKey describes.
void ONEKEYIN(Tk& tk);
// The ending key of an extended key in the key waits and the menus; `other` for a key with
// no meaning of its own.
EndKey extended_end_key(std::uint8_t scan, EndKey other);
// Waits for a key or a click on a screen with click targets; Esc throws RedrawMain.
void KEYREAD(Tk& tk);
// Edits text at the cursor within MAXLEN (0: to the end of the line); MAXLEN is 0 after.
void TEXTINP(Tk& tk, std::string& text);
// The same editor for a number: the text's leading number, held as a single value.
void NUMINP(Tk& tk, double& value);
// The number that a text begins with: blanks skipped, a sign, digits and one point; 0 when
// there is none. An exponent is not read, so "1E3" is 1.
double leading_number(const std::string& text);
// TEXTINP for screens that take clicks; a click on a target of the active screen ends it
// without returning (the target's handler throws) and leaves text as it was. In screen
// mode "AR" the pointer stays hidden and clicks are ignored.
void MTEXTINP(Tk& tk, std::string& text);

// Waits for a key without spinning a core: sends the screen and blocks until input.
// A click meanwhile is dropped, as nothing that waits here takes one.
platform::Key wait_key(Tk& tk);

// Waits for a key or a left-button press (within the pointer limits), whichever comes.
struct KeyOrPress {
    std::optional<platform::Key> key;  // empty for a press
    Press press;
};
KeyOrPress wait_key_or_press(Tk& tk);

// Confines the pointer to BOXREGION and puts it at the region's pointer cell.
void ptr_region(Tk& tk);

}  // namespace memora::screen
