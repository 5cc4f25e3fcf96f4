// The date text reader, typed and stored, in both orders: any text is refused or gives a
// serial of the window whose short date reads back to the same serial.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/dates.h"
#include "tests/reliability/fuzz/fuzz_support.h"

using namespace memora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool typed = data[0] & 1;
    const int fmt = (data[0] & 2) ? DATEFMT_EUROPEAN : DATEFMT_US;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto serial = parse_date_text(text, typed, fmt);
    if (!serial) return 0;
    // 1 January 1980 to 31 December 2079.
    if (*serial < 29220 || *serial > 65744) fuzz::broken("a serial outside the window");
    const DateTexts t = SER2DATE(*serial, fmt);
    const auto back = parse_date_text(t.SHORTDATE, true, fmt);
    if (!back || *back != *serial) fuzz::broken("the short date does not read back");
    return 0;
}
