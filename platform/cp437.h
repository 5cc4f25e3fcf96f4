// The glyphs of code page 437: every one of the 256 codes as a Unicode character, so no
// byte from a data file ever reaches a terminal as a control code.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace memora::platform {

// The glyph of a code as UTF-8.
std::string_view cp437_utf8(std::uint8_t code);
// The glyph of a code as a Unicode code point.
char32_t cp437_unicode(std::uint8_t code);

// The text with its ASCII letters in capitals and every other byte as it was, as the disk's
// names compare (the code page's accented letters are not folded).
std::string ascii_upper(std::string text);

}  // namespace memora::platform
