// Pop-up menus: a red framed list drawn over the screen, chosen by arrows and Enter, a
// hotkey or two clicks. The choice is left in MENUCHOICE; Esc leaves the command
// altogether (throws RedrawMain). The screen under a menu is put back exactly.
#pragma once
#include <string>
#include <vector>

#include "screen/toolkit.h"

namespace memora::screen {

struct Menu {
    std::vector<std::string>
        entries;  // each begins with a blank; the second character is the hotkey
    int top = 8, left = 28, width = 28;
};

// Runs the selection on a drawn-over screen; MENUCHOICE holds the first highlighted entry
// on entry (0 means 1) and the chosen one on return. Does not remove the menu.
// `saved` receives the screen under it (from top - 2, left - 3).
void MENUSEL(Tk& tk, const Menu& menu, std::string& saved);

struct MenuKey {
    int clickedEntry = 0;  // for a click: row - top
    bool click = false;
};
// The menu's wait for a key or a click (results in EXITCODE, KEYTEXT, KEYCODE). Esc throws
// RedrawMain. A click off the entries is dropped, as the pointer could not be there.
MenuKey MENUKEY(Tk& tk, const Menu& menu);

// The main menu's entries in the order it shows them; MENUCHOICE holds the number.
enum class MainEntry : int {
    Add = 1,
    TemporaryDelete,
    Erase,
    DisplayEdit,
    List,
    Print,
    ClearDataBase,
    Reconfigure,
    SelectFile,
    Quit,
    MenuExit,
};
void MAINMENU(Tk& tk);
// The kind menu: the kinds' entries as the caller names them, then " Display" (back).
void KINDMENU(Tk& tk, const std::vector<std::string>& kindEntries);
// The menu a click on a list line opens, in the order it shows its entries.
enum class LineAction : int { TemporaryDelete = 1, Erase, DisplayEdit, MainMenu, CloseMenu };
// Placed by the clicked row: top 4 below row 14, 16 above it, 14 on it.
void ACTIONMENU(Tk& tk, int clickedRow);
// The weekday menu, on the caller's entries (" 1Sunday": a digit hotkey each).
void WDAYMENU(Tk& tk, const std::vector<std::string>& entries);
void FILEMENU(Tk& tk);

}  // namespace memora::screen
