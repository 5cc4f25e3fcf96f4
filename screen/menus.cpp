// Pop-up menus: the selection engine MENUSEL with its key and click wait MENUKEY, and the
// five menus of the program.
#include "screen/menus.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "platform/exits.h"
#include "screen/editors.h"
#include "screen/windows.h"

namespace memora::screen {

namespace {

namespace scan = platform::scan;

// The entry's first two characters: a blank and the hotkey.
std::string menu_hotkey(const std::string& entry) { return entry.substr(0, 2); }

// What follows the hotkey: a digit is only a hotkey, so " 1Sunday" shows " Sunday";
// otherwise the whole entry follows, and every row reads blank, hotkey, blank, text.
std::string menu_shown(const std::string& entry) {
    if (entry.size() >= 2 && std::isdigit(static_cast<unsigned char>(entry[1])))
        return " " + entry.substr(2);
    return entry;
}

void menu_print(Tk& tk, int row, int col, const std::string& text, int fg, int bg) {
    tk.io.color(fg, bg);
    tk.io.locate(row, col);
    tk.io.print(text);
}

int menu_bottom(const Menu& m) { return m.top + static_cast<int>(m.entries.size()) + 1; }
int menu_right(const Menu& m) { return m.left + m.width; }

// One entry row: hotkey, then its text, cut to the inside so the frame stays whole.
void menusel_entry(Tk& tk, const Menu& m, int i, int keyFg, int fg, int bg) {
    const std::string& e = m.entries[static_cast<std::size_t>(i - 1)];
    const std::size_t room = static_cast<std::size_t>(std::max(m.width - 3, 0));
    menu_print(tk, m.top + i, m.left + 1, menu_hotkey(e), keyFg, bg);
    menu_print(tk, m.top + i, m.left + 3, menu_shown(e).substr(0, room), fg, bg);
}

void menusel_frame(Tk& tk, const Menu& m) {
    const int bottom = menu_bottom(m), right = menu_right(m);
    const std::string edge(static_cast<std::size_t>(std::max(m.width - 1, 0)), '\xCD');
    menu_print(tk, m.top, m.left, "\xC9" + edge + "\xBB", 15, 4);
    for (int r = m.top + 1; r <= bottom - 1; ++r) {
        menu_print(tk, r, m.left, "\xBA", 15, 4);
        menu_print(tk, r, right, "\xBA", 15, 4);
    }
    menu_print(tk, bottom, m.left, "\xC8" + edge + "\xBC", 15, 4);
}

// Draws the inside of the menu: blank rows, every entry in the normal colours, then the
// highlight bar on MENUCHOICE (put back on the first entry when it names none).
void menusel_draw(Tk& tk, const Menu& m) {
    const int n = static_cast<int>(m.entries.size());
    const std::string blanks(static_cast<std::size_t>(std::max(m.width - 1, 0)), ' ');
    for (int r = m.top + 1; r <= menu_bottom(m) - 1; ++r)
        menu_print(tk, r, m.left + 1, blanks, 15, 4);
    for (int i = 1; i <= n; ++i) menusel_entry(tk, m, i, 13, 15, 4);
    tk.io.show_cursor(false);
    tk.io.cursor_shape(3, 6);
    if (tk.MENUCHOICE < 1 || tk.MENUCHOICE > n) tk.MENUCHOICE = 1;
    menu_print(tk, m.top + tk.MENUCHOICE, m.left + 1, blanks, 14, 3);
    menusel_entry(tk, m, tk.MENUCHOICE, 1, 14, 3);
}

// The entry a hotkey chooses, or 0. Only 1-9 and A-Z count (a-z as upper case), and
// the last entry with that hotkey wins.
int menusel_hotkey(const Menu& m, const std::string& keyText) {
    if (keyText.size() != 1) return 0;
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(keyText[0])));
    if (!((key >= '1' && key <= '9') || (key >= 'A' && key <= 'Z'))) return 0;
    int chosen = 0;
    for (std::size_t i = 0; i < m.entries.size(); ++i)
        if (m.entries[i].size() >= 2 && m.entries[i][1] == key) chosen = static_cast<int>(i) + 1;
    return chosen;
}

// A menu procedure's common part: title line, remembered choice, selection, removal.
void menu_open(Tk& tk, const Menu& m, const char* gap, int titleWidth, int& remembered) {
    std::string title = std::string("      Memora") + gap + "Ver 4.2";
    title.resize(static_cast<std::size_t>(titleWidth), ' ');
    menu_print(tk, 24, 10, title, 11, 0);
    tk.MENUCHOICE = remembered;
    std::string saved;
    MENUSEL(tk, m, saved);
    RESTBLK(tk, saved, m.top - 2, m.left - 3);
    remembered = tk.MENUCHOICE;
}

Menu menu_of(std::initializer_list<const char*> entries, int top, int left, int width) {
    Menu m;
    for (const char* e : entries) m.entries.emplace_back(e);
    m.top = top;
    m.left = left;
    m.width = width;
    return m;
}

}  // namespace

MenuKey MENUKEY(Tk& tk, const Menu& m) {
    const int n = static_cast<int>(m.entries.size());
    // The pointer is held to the entries: rows top + 1 .. top + N, columns left + 1 .. right - 1.
    PTRLIMITS(tk, 8 * m.top, 8 * m.left, 8 * (m.top + n - 1), 8 * (m.left + m.width - 2));
    PTRSETPOS(tk, 8 * (m.left + m.width - 2) - 16, 8 * (m.top + tk.menus.lastClicked - 1));
    tk.EXITCODE = EndKey::Other;
    tk.KEYCODE = 0;
    tk.KEYTEXT.clear();
    if (!tk.PTRSHOWN) PTRSHOW(tk);
    for (;;) {
        const KeyOrPress in = wait_key_or_press(tk);
        if (in.key) {
            const platform::Key k = *in.key;
            if (!k.extended && k.code == 27) redraw_main();  // the menu stays until the redraw
            if (!k.extended && k.code == 13) {
                tk.EXITCODE = EndKey::Enter;
                tk.KEYCODE = 13;
            } else if (!k.extended) {
                tk.KEYTEXT = std::string(1, static_cast<char>(k.code));
            } else {
                tk.KEYCODE = k.code;
                tk.EXITCODE = extended_end_key(k.code, EndKey::Extended);
            }
            return MenuKey{};
        }
        // A terminal cannot hold the pointer to the entries, so a press off them is dropped.
        const int row = in.press.y / 8 + 1, col = in.press.x / 8 + 1;
        const int entry = row - m.top;
        if (entry < 1 || entry > n || col <= m.left || col >= menu_right(m)) continue;
        tk.menus.lastClicked = entry;
        PTRHIDE(tk);
        return MenuKey{entry, true};
    }
}

void MENUSEL(Tk& tk, const Menu& m, std::string& saved) {
    const int n = static_cast<int>(m.entries.size());
    saved = SAVEBLK(tk, m.top - 2, m.left - 3, menu_bottom(m), menu_right(m));
    menusel_frame(tk, m);
    for (;;) {
        menusel_draw(tk, m);
        for (bool redraw = false; !redraw;) {
            const MenuKey mk = MENUKEY(tk, m);
            if (mk.click) {
                // The first click on an entry highlights it; a click on the highlighted one
                // chooses it.
                if (mk.clickedEntry == tk.MENUCHOICE) {
                    if (tk.PTRSHOWN) PTRHIDE(tk);
                    return;
                }
                tk.MENUCHOICE = mk.clickedEntry;
                redraw = true;
            } else if (tk.EXITCODE == EndKey::Enter) {
                if (tk.PTRSHOWN) PTRHIDE(tk);
                return;
            } else if (tk.EXITCODE == EndKey::Up) {
                tk.MENUCHOICE = tk.MENUCHOICE <= 1 ? n : tk.MENUCHOICE - 1;
                redraw = true;
            } else if (tk.EXITCODE == EndKey::Down) {
                tk.MENUCHOICE = tk.MENUCHOICE >= n ? 1 : tk.MENUCHOICE + 1;
                redraw = true;
            } else if (tk.EXITCODE == EndKey::Other) {
                // A hotkey chooses at once, without moving the highlight first.
                if (const int chosen = menusel_hotkey(m, tk.KEYTEXT)) {
                    tk.MENUCHOICE = chosen;
                    if (tk.PTRSHOWN) PTRHIDE(tk);
                    return;
                }
            }
            // Left, End, Home, Right and other extended keys mean nothing here.
        }
    }
}

void MAINMENU(Tk& tk) {
    const Menu m = menu_of(
        {" Add a Reminder", " Temporary Delete", " Erase a Reminder", " Display/Edit a Reminder",
         " List Reminders", " Print Reminders", " Clear Data Base", " Reconfigure Program",
         " Select Reminder File", " Quit Memora", " Menu Exit"},
        8, 28, 28);
    menu_open(tk, m, "  ", 63, tk.menus.main);
}

void KINDMENU(Tk& tk, const std::vector<std::string>& kindEntries) {
    Menu m{kindEntries, 8, 28, 25};
    m.entries.emplace_back(" Display");
    menu_open(tk, m, "   ", 63, tk.menus.kind);
}

void ACTIONMENU(Tk& tk, int clickedRow) {
    // Away from the clicked line: above it for the lower half, below it for the upper.
    int top = clickedRow;
    if (clickedRow > 14) top = 4;
    if (clickedRow < 14) top = 16;
    const Menu m = menu_of({" Temporary Delete", " Erase Permanently", " Display/Edit",
                            " Show Main Menu", " Close Menu"},
                           top, 28, 25);
    menu_open(tk, m, "  ", 64, tk.menus.action);
}

void WDAYMENU(Tk& tk, const std::vector<std::string>& entries) {
    const Menu m{entries, 8, 28, 25};
    int always_first = 0;  // this menu always opens on its first entry
    menu_open(tk, m, "  ", 64, always_first);
}

void FILEMENU(Tk& tk) {
    const Menu m = menu_of({" Personal", " Business", " Misc", " Demo"}, 4, 34, 19);
    menu_open(tk, m, "  ", 64, tk.menus.file);
}

}  // namespace memora::screen
