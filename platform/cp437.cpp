/*
 * Turns code page 437 bytes into Unicode code points and UTF-8 text. Both directions start from
 * cp437_unicode, which splits the codes over two glyph arrays and the printable ASCII range;
 * table() passes all 256 codes through it and encode() once, and cp437_utf8 then only indexes the
 * result. The views handed out point into that static table, so they outlive the call. ascii_upper
 * uses none of this and works byte by byte.
 */
#include "platform/cp437.h"

#include <array>
#include <string>

namespace memora::platform {

namespace {

// Codes 0-31 and 127-255; 32-126 are themselves. Code 0 shows as a blank.
// Sixteen glyphs a row, as in the code page's own chart.
// clang-format off
constexpr char32_t LOW[32] = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Index 0 is code 127, so a code sits at its value less 127: 128 is HIGH[1], 'Ç', and 255 is
// HIGH[128].
constexpr char32_t HIGH[129] = {
    U'\u2302',  // 127
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0'};
// clang-format on

std::string encode(char32_t c) {
    // Three bytes are the longest form needed, as every glyph in the arrays lies below U+10000.
    // U+2302 becomes E2 8C 82: the top 4 bits, then two groups of 6.
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Built on the first call, which C++ guarantees happens once even with several threads.
const std::array<std::string, 256>& table() {
    static const std::array<std::string, 256> t = [] {
        std::array<std::string, 256> a;
        for (int i = 0; i < 256; ++i) a[i] = encode(cp437_unicode(static_cast<std::uint8_t>(i)));
        return a;
    }();
    return t;
}

}  // namespace

char32_t cp437_unicode(std::uint8_t code) {
    if (code < 32) return LOW[code];
    if (code < 127) return code;
    return HIGH[code - 127];
}

std::string_view cp437_utf8(std::uint8_t code) { return table()[code]; }

std::string ascii_upper(std::string text) {
    // The range is compared by hand, not with toupper, so the locale has no say.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace memora::platform
