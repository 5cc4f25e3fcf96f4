// The run-time error message table.
#include "model/error_texts.h"

#include <array>

namespace memora {

namespace {

// Message 0 is the generic one; 1-20 are the table's texts; 21 is the disk media error,
// whose text the table left out (an empty box would tell the user nothing).
constexpr std::array<const char*, 22> MESSAGES = {
    "",
    " OUT OF DATA ",
    " PATH/FILE ACCESS ERROR ",
    " OUT OF MEMORY ",
    " DIVISION BY ZERO ",
    " TYPE MISMATCH ",
    " OUT OF STRING SPACE ",
    " STRING TOO LONG ",
    " DEVICE TIMEOUT ",
    " DEVICE I/O ERROR ",
    " CHECK PRINTER ",
    " FILE NOT FOUND ",
    " FILE IS OPEN ",
    " FILE ALREADY EXISTS ",
    " DISK FULL ",
    " INPUT PAST END ",
    " BAD FILE NAME ",
    " TOO MANY FILES ",
    " DEVICE UNAVAILABLE ",
    " DISK WRITE PROTECT ",
    " DISK NOT READY ",
    " DISK MEDIA ERROR ",
};

// Groups of four digits: the error number, then its message number. Only whole groups
// are compared, so 40 (the "0" of 04 and the "4" of 01 side by side) is not found.
constexpr const char* LOOKUP =
    "040175020703110413051406150724082509271053115512570958136114621564166717681870197120"
    "722100000000";

}  // namespace

std::string error_message(int number) {
    const std::string table = LOOKUP;
    for (std::size_t g = 0; g + 4 <= table.size(); g += 4) {
        const int err = std::stoi(table.substr(g, 2));
        if (err != number || err == 0) continue;
        return MESSAGES[static_cast<std::size_t>(std::stoi(table.substr(g + 2, 2)))];
    }
    // The number as text has a sign position: a blank before a positive number.
    const std::string text = number < 0 ? std::to_string(number) : " " + std::to_string(number);
    return " RUN TIME ERROR NUMBER " + text + " ENCOUNTERED ";
}

}  // namespace memora
