// Key input and the pointer services: the waits every key and field routine shares.
// The field editors themselves are in fields.cpp.
#include "screen/editors.h"

#include "platform/exits.h"

namespace memora::screen {

namespace {
// How long one wait may block before the loop looks again. Input ends it early, so this
// only bounds how long a wait lasts when nothing happens.
constexpr double WAIT_SECONDS = 1.0;

void keyread_clear(Tk& tk) {
    tk.EXITCODE = EndKey::Other;
    tk.KEYCODE = 0;
    tk.KEYTEXT.clear();
}
}  // namespace

EndKey extended_end_key(std::uint8_t scan, EndKey other) {
    switch (scan) {
        case platform::scan::LEFT:
            return EndKey::Left;
        case platform::scan::UP:
            return EndKey::Up;
        case platform::scan::DOWN:
            return EndKey::Down;
        case platform::scan::END:
            return EndKey::End;
        case platform::scan::HOME:
            return EndKey::Home;
        case platform::scan::RIGHT:
            return EndKey::Right;
        default:
            return other;
    }
}

void PTRSHOW(Tk& tk) {
    tk.io.mouse_show();
    tk.PTRSHOWN = true;
}

void PTRHIDE(Tk& tk) {
    tk.io.mouse_hide();
    tk.PTRSHOWN = false;
}

void PTRSETPOS(Tk& tk, int x, int y) { tk.io.mouse_set_pos(x, y); }

void PTRLIMITS(Tk& tk, int vmin, int hmin, int vmax, int hmax) {
    tk.io.mouse_limits(vmin, hmin, vmax, hmax);
}

Press PTRPRESS(Tk& tk) {
    const platform::MousePress p = tk.io.mouse_presses();
    return Press{p.count, p.x, p.y};
}

void ptr_region(Tk& tk) {
    const Region& b = tk.BOXREGION;
    PTRLIMITS(tk, 8 * (b.top - 1), 8 * (b.left - 1), 8 * (b.bottom - 1), 8 * (b.right - 1));
    PTRSETPOS(tk, 8 * (b.ptrCol - 1), 8 * (b.ptrRow - 1));
}

platform::Key wait_key(Tk& tk) {
    for (;;) {
        if (std::optional<platform::Key> k = tk.io.poll_key()) return *k;
        // Nothing here takes a click: one left waiting would end every wait at once.
        PTRPRESS(tk);
        tk.io.wait_input(WAIT_SECONDS);
    }
}

KeyOrPress wait_key_or_press(Tk& tk) {
    for (;;) {
        if (std::optional<platform::Key> k = tk.io.poll_key()) return KeyOrPress{*k, {}};
        if (Press p = PTRPRESS(tk); p.count > 0) return KeyOrPress{std::nullopt, p};
        tk.io.wait_input(WAIT_SECONDS);
    }
}

void ONEKEYIN(Tk& tk) {
    keyread_clear(tk);
    const platform::Key k = wait_key(tk);
    if (k.extended) {
        tk.KEYCODE = k.code;
        tk.EXITCODE = extended_end_key(k.code, EndKey::Other);
    } else if (k.code == 13) {
        tk.EXITCODE = EndKey::Enter;
        tk.KEYCODE = 13;
    } else if (k.code == 27) {
        tk.EXITCODE = EndKey::Esc;
        tk.KEYCODE = 27;
    } else {
        tk.KEYTEXT = std::string(1, static_cast<char>(k.code));
    }
}

void KEYREAD(Tk& tk) {
    ptr_region(tk);
    keyread_clear(tk);
    tk.CLICKCOL = 0;
    tk.CLICKROW = 0;
    if (!tk.PTRSHOWN) PTRSHOW(tk);
    for (;;) {
        const KeyOrPress in = wait_key_or_press(tk);
        if (in.key) {
            const platform::Key k = *in.key;
            if (!k.extended && k.code == 27) redraw_main();
            if (!k.extended && k.code == 13) {
                tk.EXITCODE = EndKey::Enter;
                tk.KEYCODE = 13;
                return;
            }
            if (!k.extended) continue;  // ordinary characters mean nothing here
            tk.KEYCODE = k.code;
            tk.EXITCODE = extended_end_key(k.code, EndKey::Extended);
            return;
        }
        tk.CLICKCOL = in.press.x / 8 + 1;
        tk.CLICKROW = in.press.y / 8 + 1;
        PTRHIDE(tk);
        // A target that takes the click leaves for its own screen and does not come back.
        if (tk.clickTargets) tk.clickTargets(tk.CLICKROW, tk.CLICKCOL);
        if (!tk.PTRSHOWN) PTRSHOW(tk);
        return;
    }
}

}  // namespace memora::screen
