// The text-screen toolkit's share of a program run: what both programs' screens use
// (pointer and menu state, the editors' ending key and field length, the active screen's
// click targets). Knows nothing of reminders; reaches upward only through clickTargets.
#pragma once
#include <functional>
#include <string>

#include "platform/platform.h"

namespace memora::screen {

// The mouse region: the pointer is held to top..bottom, left..right (cells), and placed at
// (ptrRow, ptrCol) when a field editor or KEYREAD starts.
struct Region {
    int top = 1, left = 1, bottom = 25, right = 80;
    int ptrCol = 1, ptrRow = 1;
};

// What the menus remember between openings.
struct MenuMemory {
    int main = 0, kind = 0, action = 0, file = 0;  // last choice of each menu
    int lastClicked = 0;                           // last clicked entry, any menu
};

// The key that ended the last key or field routine (Tk::EXITCODE). The numbers are the
// routines' own and part of their behaviour, so they are fixed here. Left is Ctrl+Left in
// the field editors, which never end on Right. An extended key with no meaning of its own
// is Other in the field editors and ONEKEYIN, Extended in KEYREAD and the menus. The enum
// is unscoped so that a table of cases can still give the numbers.
enum EndKey : int {
    Other = 0,  // an ordinary character or a click
    Enter = 1,
    Left = 2,
    Up = 3,
    Down = 4,
    End = 5,
    Esc = 6,
    Home = 7,
    Right = 8,
    Extended = 9,  // any other extended key
};

struct Tk {
    explicit Tk(platform::Platform& p) : io{p} {}
    platform::Platform& io;

    EndKey EXITCODE = EndKey::Other;  // the key that ended the last key or field routine
    int MAXLEN = 0;       // field length for the next editor call; the editors reset it to 0
    int KEYCODE = 0;      // 13 Enter, 27 Esc, the scan code of an extended key, else 0
    std::string KEYTEXT;  // the ordinary character read, if any
    int MENUCHOICE = 0;
    int CLICKROW = 0, CLICKCOL = 0;
    bool PTRSHOWN = false;
    Region BOXREGION{};
    std::string SCRNMODE;  // "" main screen, "AR" add, "DD" display/edit, "DR" erase list
    MenuMemory menus;

    // The active screen's click targets, called with the clicked cell while an editor or
    // KEYREAD waits. It returns false when no target took the click; a target that takes
    // it does not return (it throws to its screen's own handling).
    std::function<bool(int row, int col)> clickTargets;
};

}  // namespace memora::screen
