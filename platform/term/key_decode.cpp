#include "platform/term/key_decode.h"

#include <cstdint>

#include "platform/cp437.h"

namespace memora::platform::term {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr std::uint8_t SHIFT_TAB = 15;
constexpr std::size_t LONGEST_SEQUENCE = 64;  // beyond this a sequence is garbage

// What one step of decoding found at the front of the pending bytes.
struct Step {
    bool more = false;  // the bytes so far may still become a longer sequence
    std::size_t used = 0;
    std::optional<InputEvent> event;
};

Step more() { return Step{true, 0, std::nullopt}; }
Step drop(std::size_t used) { return Step{false, used, std::nullopt}; }
Step key(std::size_t used, Key k) { return Step{false, used, InputEvent::of(k)}; }

// The cursor-block keys, with their plain and Ctrl scan codes.
enum class Nav { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del };

Key nav_key(Nav n, bool ctrl) {
    static constexpr std::uint8_t plain[] = {scan::UP,   scan::DOWN, scan::LEFT, scan::RIGHT,
                                             scan::HOME, scan::END,  scan::PGUP, scan::PGDN,
                                             scan::INS,  scan::DEL};
    static constexpr std::uint8_t with_ctrl[] = {
        141, 145, scan::CTRL_LEFT, scan::CTRL_RIGHT, 119, 117, 132, 118, 146, 147};
    const auto i = static_cast<int>(n);
    return Key::ext(ctrl ? with_ctrl[i] : plain[i]);
}

// F1-F10 are 59-68 on the PC; F11 and F12 came later and got 133 and 134.
Key function_key(int n) {
    if (n <= 10) return Key::ext(static_cast<std::uint8_t>(scan::F1 + n - 1));
    return Key::ext(static_cast<std::uint8_t>(133 + n - 11));
}

// Alt + a digit key: Alt-1 .. Alt-9 are 120-128, Alt-0 is 129.
Key alt_digit(char d) {
    return Key::ext(static_cast<std::uint8_t>(d == '0' ? 129 : 120 + (d - '1')));
}

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// xterm's modifier parameter is 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
bool has_ctrl(int modifier) { return modifier >= 2 && ((modifier - 1) & 4) != 0; }

std::vector<int> numbers(std::string_view params) {
    std::vector<int> out{0};
    for (unsigned char c : params) {
        if (c == ';') {
            out.push_back(0);
        } else if (is_digit(c) && out.back() < 100000) {
            out.back() = out.back() * 10 + (c - '0');
        }
    }
    return out;
}

// A left-button press in the SGR report "< b ; x ; y" ending in M (release ends in m).
std::optional<InputEvent> sgr_mouse(std::string_view params, unsigned char final) {
    const std::vector<int> p = numbers(params.substr(1));
    if (final != 'M' || p.size() != 3) return std::nullopt;
    // Bits 2-4 are Shift, Meta and Ctrl; 32 is motion and 64 the wheel: only a plain
    // left press (button 0) counts, whatever modifier was held.
    if ((p[0] & ~(4 | 8 | 16)) != 0 || p[1] < 1 || p[2] < 1) return std::nullopt;
    return InputEvent::press(p[2], p[1]);
}

std::optional<Key> tilde_key(int code, bool ctrl) {
    if (code == 1 || code == 7) return nav_key(Nav::Home, ctrl);
    if (code == 4 || code == 8) return nav_key(Nav::End, ctrl);
    if (code == 2) return nav_key(Nav::Ins, ctrl);
    if (code == 3) return nav_key(Nav::Del, ctrl);
    if (code == 5) return nav_key(Nav::PgUp, ctrl);
    if (code == 6) return nav_key(Nav::PgDn, ctrl);
    if (code >= 11 && code <= 15) return function_key(code - 10);
    if (code >= 17 && code <= 21) return function_key(code - 11);
    if (code == 23 || code == 24) return function_key(code - 12);
    return std::nullopt;  // bracketed paste marks and keys we do not know
}

// The final letters of the cursor keys' sequences.
std::optional<Key> letter_nav(unsigned char final, bool ctrl) {
    static constexpr std::string_view letters = "ABCDHF";
    static constexpr Nav keys[] = {Nav::Up, Nav::Down, Nav::Right, Nav::Left, Nav::Home, Nav::End};
    const std::size_t i = letters.find(static_cast<char>(final));
    if (i == std::string_view::npos) return std::nullopt;
    return nav_key(keys[i], ctrl);
}

// A complete CSI sequence: ESC [ params final.
std::optional<InputEvent> csi_event(std::string_view params, unsigned char final) {
    if (!params.empty() && params[0] == '<') return sgr_mouse(params, final);
    if (!params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '=')) {
        return std::nullopt;  // replies to queries, not keys
    }
    const std::vector<int> p = numbers(params);
    std::optional<Key> k;
    if (final == '~' || final == '^' || final == '@' || final == '$') {
        // rxvt marks Ctrl with ^ (and Ctrl+Shift with @) instead of a parameter.
        const bool ctrl = final == '^' || final == '@' || (p.size() >= 2 && has_ctrl(p[1]));
        k = tilde_key(p[0], ctrl);
    } else if (letter_nav(final, false)) {
        // ESC [ 1 ; 5 D (xterm), and the older ESC [ 5 D with the modifier alone.
        const int modifier = p.size() >= 2 ? p[1] : p[0];
        k = letter_nav(final, has_ctrl(modifier));
    } else if (final >= 'a' && final <= 'd') {  // rxvt's Shift+arrows
        k = letter_nav(static_cast<unsigned char>("ABCD"[final - 'a']), false);
    } else if (final >= 'P' && final <= 'S') {  // modified F1-F4
        k = function_key(final - 'P' + 1);
    } else if (final == 'Z') {
        k = Key::ext(SHIFT_TAB);
    }
    if (!k) return std::nullopt;
    return InputEvent::of(*k);
}

// ESC [ M b x y: the old X10 mouse report, each value + 32 in one byte.
Step x10_mouse(std::string_view s, bool final) {
    if (s.size() < 6) return final ? drop(s.size()) : more();
    const int b = static_cast<unsigned char>(s[3]) - 32;
    const int col = static_cast<unsigned char>(s[4]) - 32;
    const int row = static_cast<unsigned char>(s[5]) - 32;
    if ((b & ~(4 | 8 | 16)) != 0 || col < 1 || row < 1) return drop(6);
    return Step{false, 6, InputEvent::press(row, col)};
}

Step decode_csi(std::string_view s, bool final) {
    if (s.size() < 3) return final ? drop(s.size()) : more();
    if (s[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
        if (s.size() < 4) return final ? drop(s.size()) : more();
        if (s[3] >= 'A' && s[3] <= 'E') return key(4, function_key(s[3] - 'A' + 1));
        return drop(4);
    }
    if (s[2] == 'M') return x10_mouse(s, final);
    std::size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    const std::string_view params = s.substr(2, i - 2);
    if (i < s.size() && s[i] == '$') {  // rxvt's Shift marks a final of its own
        return Step{false, i + 1, csi_event(params, '$')};
    }
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    if (i >= s.size()) {
        if (final || i > LONGEST_SEQUENCE) return drop(i);
        return more();
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x40 || c > 0x7E) return drop(i);  // broken off: decode that byte afresh
    return Step{false, i + 1, csi_event(params, c)};
}

std::optional<Key> ss3_key(unsigned char c, bool ctrl) {
    if (auto k = letter_nav(c, ctrl)) return k;
    if (c >= 'P' && c <= 'S') return function_key(c - 'P' + 1);
    if (c == 'M') return Key::chr(13);  // keypad Enter
    // rxvt's Ctrl+arrows.
    if (c == 'a') return nav_key(Nav::Up, true);
    if (c == 'b') return nav_key(Nav::Down, true);
    if (c == 'c') return nav_key(Nav::Right, true);
    if (c == 'd') return nav_key(Nav::Left, true);
    // The keypad in application mode.
    static constexpr std::string_view pad = "*+,-./0123456789";  // j .. y
    if (c >= 'j' && c <= 'y') return Key::chr(static_cast<std::uint8_t>(pad[c - 'j']));
    if (c == 'X') return Key::chr('=');
    return std::nullopt;
}

Step decode_ss3(std::string_view s, bool final) {
    if (s.size() < 3) return final ? key(2, Key::ext(scan::alt_letter('O'))) : more();
    std::size_t i = 2;
    int modifier = 1;
    while (i < s.size() && (is_digit(s[i]) || s[i] == ';')) {
        if (is_digit(s[i])) modifier = s[i] - '0';
        ++i;
    }
    if (i >= s.size()) return final ? drop(i) : more();
    auto k = ss3_key(static_cast<unsigned char>(s[i]), has_ctrl(modifier));
    if (!k) return drop(i + 1);
    return key(i + 1, *k);
}

Step decode_one(std::string_view s, bool final);

Step decode_esc(std::string_view s, bool final) {
    if (s.size() == 1) return final ? key(1, Key::chr(27)) : more();
    const auto c = static_cast<unsigned char>(s[1]);
    if (c == '[') return decode_csi(s, final);
    if (c == 'O') return decode_ss3(s, final);
    if (c == ESC) {
        // Alt + a cursor key comes as ESC ESC [ ...: the key itself. Two ESCs alone are
        // two Escs.
        if (s.size() == 2) return final ? key(1, Key::chr(27)) : more();
        if (s[2] != '[' && s[2] != 'O') return key(1, Key::chr(27));
        Step inner = decode_one(s.substr(1), final);
        if (inner.more) return inner;
        inner.used += 1;
        return inner;
    }
    if (is_letter(c)) return key(2, Key::ext(scan::alt_letter(static_cast<char>(c))));
    if (is_digit(c)) return key(2, alt_digit(static_cast<char>(c)));
    // Alt with any other key: no command uses one, and taking it for Esc would leave the
    // screen the user is on.
    if (c < 0x80) return drop(2);
    return drop(1);
}

std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A character that no editor takes: the keyboard could not have typed it on the PC.
constexpr std::uint8_t REFUSED = 255;

// A key typed as a character outside ASCII: its code page 437 code where it has one,
// so it reads as what the PC keyboard would have typed, else a refused code.
Key foreign_character(char32_t cp) {
    for (int code = 128; code < 256; ++code) {
        if (cp437_unicode(static_cast<std::uint8_t>(code)) == cp) {
            return Key::chr(static_cast<std::uint8_t>(code));
        }
    }
    return Key::chr(REFUSED);
}

// A byte with the top bit set that is no UTF-8 character: the terminal's meta key.
Key meta_key(unsigned char b) {
    const auto c = static_cast<unsigned char>(b & 0x7F);
    if (is_letter(c)) return Key::ext(scan::alt_letter(static_cast<char>(c)));
    if (is_digit(c)) return alt_digit(static_cast<char>(c));
    return Key::chr(REFUSED);
}

Step decode_high(std::string_view s, bool final) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t n = utf8_length(lead);
    if (n == 0) return key(1, meta_key(lead));
    for (std::size_t k = 1; k < n; ++k) {
        if (k >= s.size()) {
            if (!final) return more();
            return k == 1 ? key(1, meta_key(lead)) : key(k, Key::chr(REFUSED));
        }
        if (!is_continuation(static_cast<unsigned char>(s[k]))) {
            return k == 1 ? key(1, meta_key(lead)) : key(k, Key::chr(REFUSED));
        }
    }
    char32_t cp = lead & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return key(n, foreign_character(cp));
}

Step decode_one(std::string_view s, bool final) {
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == ESC) return decode_esc(s, final);
    if (b == 127 || b == 8) return key(1, Key::chr(8));   // Backspace, either way it comes
    if (b == 13 || b == 10) return key(1, Key::chr(13));  // Enter, CR or LF
    if (b == 0) return drop(1);
    if (b < 0x80) return key(1, Key::chr(b));
    return decode_high(s, final);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, double now) {
    if (bytes.empty()) return;
    pending_.append(bytes);
    last_ = now;
}

std::vector<InputEvent> KeyDecoder::take(double now) {
    std::vector<InputEvent> out;
    const bool final = now >= last_ + ESC_DELAY;  // exactly the deadline a wait sleeps to
    while (!pending_.empty()) {
        Step step = decode_one(pending_, final);
        if (step.more) break;
        pending_.erase(0, step.used);
        if (step.event) out.push_back(*step.event);
    }
    return out;
}

std::optional<double> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return last_ + ESC_DELAY;
}

}  // namespace memora::platform::term
