// The field editors TEXTINP, NUMINP and MTEXTINP: one line edited in place at the cursor.
// The text lives on the screen while it is edited and is read back from the cells at the
// end; the numbered steps of the editor are kept as the procedure has them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "screen/editors.h"

namespace memora::screen {

namespace {

using platform::Key;
namespace scan = platform::scan;

enum class FieldKind { Text, Number, Mouse };

// One editor call's state.
struct Field {
    FieldKind kind = FieldKind::Text;
    int ROW = 1, COLUMN = 1, PRESPOSITION = 1, CHARCOUNT = 0;
    int INSERTFLAG = 1, CHARFLAG = -1, ARC = 0;
    bool replaced = false;  // the first typed character has replaced the initial text
    std::string text;
    double value = 0;  // NUMINP only
};

bool field_accepts(const Field& f, std::uint8_t c) {
    if (f.kind == FieldKind::Number) return std::isdigit(c) || c == '+' || c == '-' || c == '.';
    return c >= 32 && c <= 122;  // blank through "z"
}

// The bell sounds; the cursor stays where it is.
void field_bell(Tk& tk) { tk.io.bell(); }

std::uint8_t field_char_at(Tk& tk, int row, int col) {
    return platform::Cells::on_screen(row, col) ? tk.io.cells.at(row, col).ch : ' ';
}

// Positioned printing of one character in the current colour, without the cursor's move.
void field_put(Tk& tk, int row, int col, std::uint8_t ch) {
    if (platform::Cells::on_screen(row, col))
        tk.io.cells.at(row, col) = platform::Cell{ch, tk.io.print_attr()};
}

void field_put_text(Tk& tk, int row, int col, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        field_put(tk, row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]));
}

void field_cursor(Tk& tk, const Field& f) { tk.io.locate(f.ROW, f.PRESPOSITION); }

// The field's number: its leading number held as a single value.
double numinp_value(const std::string& text) { return static_cast<float>(leading_number(text)); }

// A value's text in the field: up to 7 significant digits, no zero before the point and,
// since the field holds the characters as typed, no blank for the sign.
std::string numinp_text(double value) {
    if (value == 0) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", value);
    std::string s = buf;
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

// Starts an edit, or starts it again after the first key replaced the initial text: resets
// the exit code and modes, ends the field short of column 80, and shows the initial text with
// the cursor after it. ROW and COLUMN are kept, so a restart edits the same field.
void textinp_start(Tk& tk, Field& f) {
    tk.EXITCODE = EndKey::Other;
    f.ARC = 0;
    f.CHARFLAG = -1;
    // The field never reaches column 80.
    if (tk.MAXLEN == 0 || f.COLUMN + tk.MAXLEN > 80) tk.MAXLEN = 80 - f.COLUMN;
    f.INSERTFLAG = 1;
    tk.io.locate(f.ROW, f.COLUMN);
    tk.io.show_cursor(true);
    tk.io.cursor_shape(3, 6);
    f.PRESPOSITION = f.COLUMN;
    f.CHARCOUNT = 0;
    // A number field with the value 0 starts empty; "-" alone is shown although it is 0.
    const bool shown = f.kind != FieldKind::Number || f.value != 0 || f.text == "-";
    if (!f.text.empty() && shown) {
        field_put_text(tk, f.ROW, f.COLUMN, f.text);
        f.CHARCOUNT = static_cast<int>(f.text.size());  // even beyond MAXLEN
        f.PRESPOSITION = f.COLUMN + f.CHARCOUNT;
        field_cursor(tk, f);
    }
}

// Del: the rest of the field moves one column left over the character at the cursor.
void textinp_delete(Tk& tk, Field& f) {
    if (f.PRESPOSITION - f.COLUMN == f.CHARCOUNT) return;
    const int last = f.COLUMN + tk.MAXLEN - 1;
    for (int c = f.PRESPOSITION; c <= last; ++c)
        field_put(tk, f.ROW, c, field_char_at(tk, f.ROW, c + 1));
    field_put(tk, f.ROW, last, ' ');
    field_cursor(tk, f);
    f.CHARCOUNT -= 1;
}

// An extended key: Del, Ins and the Left and Right arrows edit; any other ends the edit
// (returns true).
bool textinp_extended(Tk& tk, Field& f, std::uint8_t code) {
    f.ARC = code;
    switch (code) {
        case scan::DEL:
            textinp_delete(tk, f);
            return false;
        case scan::INS:
            f.INSERTFLAG = f.INSERTFLAG ? 0 : 1;
            if (f.INSERTFLAG)
                tk.io.cursor_shape(3, 6);
            else
                tk.io.cursor_shape(5, 7);
            return false;
        case scan::LEFT:
            if (f.PRESPOSITION > f.COLUMN) {
                f.PRESPOSITION -= 1;
                field_cursor(tk, f);
            } else {
                field_bell(tk);
            }
            return false;
        case scan::RIGHT:
            if (f.PRESPOSITION < f.COLUMN + f.CHARCOUNT) {
                f.PRESPOSITION += 1;
                field_cursor(tk, f);
            } else {
                field_bell(tk);
            }
            return false;
        default:
            return true;
    }
}

// The first accepted key replaces the initial text and the edit starts over.
void textinp_replace(Tk& tk, Field& f, std::uint8_t ch) {
    field_put_text(tk, f.ROW, f.COLUMN, std::string(f.text.size(), ' '));
    f.text = std::string(1, static_cast<char>(ch));
    if (f.kind == FieldKind::Number) f.value = numinp_value(f.text);
    f.replaced = true;
    textinp_start(tk, f);
}

// A typed character, in insert or overwrite mode; a refused one, or no room, rings the bell.
void textinp_type(Tk& tk, Field& f, std::uint8_t ch) {
    const int last = f.COLUMN + tk.MAXLEN - 1;
    if (!field_accepts(f, ch)) {
        field_bell(tk);
    } else if (f.INSERTFLAG) {
        if (f.CHARCOUNT >= tk.MAXLEN) return field_bell(tk);
        tk.io.show_cursor(false);
        for (int c = last; c >= f.PRESPOSITION + 1; --c)
            field_put(tk, f.ROW, c, field_char_at(tk, f.ROW, c - 1));
        tk.io.show_cursor(true);
        field_put(tk, f.ROW, f.PRESPOSITION, ch);
        f.PRESPOSITION += 1;
        f.CHARCOUNT += 1;
    } else {
        if (f.PRESPOSITION > last) return field_bell(tk);
        field_put(tk, f.ROW, f.PRESPOSITION, ch);
        f.PRESPOSITION += 1;
        f.CHARCOUNT = std::max(f.CHARCOUNT, f.PRESPOSITION - f.COLUMN);
    }
    field_cursor(tk, f);
}

// One key of the edit: an extended key, Enter or Esc, Backspace, or a character. Returns
// true when the key ends the edit.
bool textinp_key(Tk& tk, Field& f, Key k) {
    if (k.extended) return textinp_extended(tk, f, k.code);
    if (k.code == 13 || k.code == 27) return true;
    if (k.code == 8) {  // Backspace: step left, then delete as Del does
        if (f.PRESPOSITION > f.COLUMN) {
            f.PRESPOSITION -= 1;
            field_cursor(tk, f);
            textinp_delete(tk, f);
        } else {
            field_bell(tk);
        }
        return false;
    }
    if (f.CHARFLAG == 0 && !f.replaced && field_accepts(f, k.code)) {
        textinp_replace(tk, f, k.code);
        return false;
    }
    textinp_type(tk, f, k.code);
    return false;
}

EndKey textinp_exitcode(Key k) {
    if (!k.extended) return k.code == 13 ? EndKey::Enter : EndKey::Esc;
    switch (k.code) {
        case scan::CTRL_LEFT:
            return EndKey::Left;
        case scan::UP:
            return EndKey::Up;
        case scan::DOWN:
            return EndKey::Down;
        case scan::END:
            return EndKey::End;
        case scan::HOME:
            return EndKey::Home;
        default:
            return EndKey::Other;
    }
}

// Ends the edit: the text is read back from the screen, unless Enter came first.
void textinp_end(Tk& tk, Field& f, Key k) {
    const bool enterFirst = !k.extended && k.code == 13 && f.CHARFLAG == 0;
    if (!enterFirst) {
        tk.io.show_cursor(false);
        f.text.clear();
        for (int c = f.COLUMN; c < f.COLUMN + f.CHARCOUNT; ++c)
            f.text += static_cast<char>(field_char_at(tk, f.ROW, c));
        tk.io.show_cursor(true);
        if (f.kind == FieldKind::Number) f.value = numinp_value(f.text);
    }
    tk.EXITCODE = textinp_exitcode(k);
    tk.MAXLEN = 0;
}

// MTEXTINP's wait: keys, and clicks handed to the active screen's targets.
Key mtextinp_wait(Tk& tk) {
    for (;;) {
        const KeyOrPress in = wait_key_or_press(tk);
        if (in.key) {
            if (tk.PTRSHOWN) PTRHIDE(tk);
            return *in.key;
        }
        if (tk.SCRNMODE == "AR") continue;  // the add dialogue takes no clicks
        tk.CLICKCOL = in.press.x / 8 + 1;
        tk.CLICKROW = in.press.y / 8 + 1;
        PTRHIDE(tk);
        // A target that takes the click ends the edit there and does not come back.
        if (tk.clickTargets) tk.clickTargets(tk.CLICKROW, tk.CLICKCOL);
        if (!tk.PTRSHOWN) PTRSHOW(tk);
    }
}

void field_run(Tk& tk, Field& f) {
    f.ROW = tk.io.cells.cursor.row;
    f.COLUMN = tk.io.cells.cursor.col;
    textinp_start(tk, f);
    if (f.kind == FieldKind::Mouse) {
        // The add dialogue keeps the pointer out of sight.
        if (tk.SCRNMODE == "AR") {
            if (tk.PTRSHOWN) PTRHIDE(tk);
        } else if (!tk.PTRSHOWN) {
            PTRSHOW(tk);
        }
    }
    for (;;) {
        const Key k = f.kind == FieldKind::Mouse ? mtextinp_wait(tk) : wait_key(tk);
        f.CHARFLAG += 1;
        if (textinp_key(tk, f, k)) return textinp_end(tk, f, k);
    }
}

}  // namespace

double leading_number(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    std::string number;
    if (text[i] == '+' || text[i] == '-') number += text[i++];
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += static_cast<char>(c);
    }
    if (!digits) return 0;
    return std::strtod(number.c_str(), nullptr);
}

void TEXTINP(Tk& tk, std::string& text) {
    Field f;
    f.text = text;
    field_run(tk, f);
    text = f.text;
}

void NUMINP(Tk& tk, double& value) {
    Field f;
    f.kind = FieldKind::Number;
    f.value = value;
    f.text = numinp_text(value);
    field_run(tk, f);
    value = f.value;
}

void MTEXTINP(Tk& tk, std::string& text) {
    ptr_region(tk);
    Field f;
    f.kind = FieldKind::Mouse;
    f.text = text;
    field_run(tk, f);
    // Reached only when a key ended the edit: a click on a target leaves the caller's
    // text as it was, so nothing typed before the click is taken over.
    text = f.text;
}

}  // namespace memora::screen
