// Code page 437 and UTF-8.
#include "ical/text.h"

#include <unordered_map>

#include "platform/cp437.h"

namespace memora::ical {

namespace {

// Code points to bytes: 32-126 are themselves; every other byte's glyph maps back to it.
// Byte 0 is left out: its glyph is the blank, which is byte 32.
const std::unordered_map<char32_t, unsigned char>& glyph_bytes() {
    static const auto map = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 1; b < 256; ++b)
            m.emplace(platform::cp437_unicode(static_cast<std::uint8_t>(b)),
                      static_cast<unsigned char>(b));
        return m;
    }();
    return map;
}

// One UTF-8 sequence at text[i]; the code point, or -1 for a malformed one (one byte is
// then consumed).
long decode_one(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    long cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return -1;
    }
    if (i + extra >= text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr long MIN_FOR[] = {0, 0x80, 0x800, 0x10000};
    if (cp < MIN_FOR[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127)
            out += c;
        else
            out += platform::cp437_utf8(b);
    }
    return out;
}

std::string utf8_to_cp437(std::string_view text, bool* lossy) {
    std::string out;
    out.reserve(text.size());
    const auto& map = glyph_bytes();
    for (std::size_t i = 0; i < text.size();) {
        const long cp = decode_one(text, i);
        if (cp >= 32 && cp < 127) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto found = cp < 0 ? map.end() : map.find(static_cast<char32_t>(cp));
        if (found == map.end()) {
            out += '?';
            if (lossy) *lossy = true;
        } else {
            out += static_cast<char>(found->second);
        }
    }
    return out;
}

std::string visible(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const long cp = decode_one(utf8, i);
        if (cp < 0) {
            out += '?';
        } else if (cp < 32 || cp == 127) {
            out += '^';
            out += static_cast<char>(cp == 127 ? '?' : cp + 64);
        } else if (cp >= 0x80 && cp < 0xA0) {
            out += '?';  // the C1 controls
        } else {
            out.append(utf8, at, i - at);
        }
    }
    return out;
}

}  // namespace memora::ical
