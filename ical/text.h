// Reminder texts are code page 437 bytes; iCalendar texts are UTF-8. Every code page 437
// byte has its glyph (1-31 and 127 included, as the screen shows them), so a text goes
// out and comes back byte for byte.
#pragma once
#include <string>
#include <string_view>

namespace memora::ical {

// Each byte as its glyph in UTF-8 (byte 0 as a blank, as the screen shows it).
std::string cp437_to_utf8(std::string_view text);

// Each character as its code page 437 byte; a character with no byte (or a malformed
// UTF-8 sequence) becomes '?', and `lossy`, when given, is set.
std::string utf8_to_cp437(std::string_view text, bool* lossy = nullptr);

// A text for one line of a terminal: control characters (a newline, an escape) shown as
// ^J, ^[ and the like, and each malformed UTF-8 sequence (Latin-1 bytes) as '?', so what is
// printed neither breaks the line nor acts on the terminal.
std::string visible(std::string_view utf8);

}  // namespace memora::ical
