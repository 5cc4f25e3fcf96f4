#include "platform/term/term_type.h"

#include <unistd.h>

#include "platform/term/curses_inc.h"
// After curses: <term.h> names every capability as a macro, so nothing else follows it.
#include <term.h>

namespace memora::platform::term {

namespace {

constexpr const char* NEEDED = "an 80 x 25 terminal such as xterm or the Linux console is needed";

// The type's cursor-addressing capability, read from a description loaded for the
// question alone; whatever description was current before stays current.
enum class Entry { Unknown, NoCursorAddress, Usable };
Entry look_up(const char* type) {
    TERMINAL* const before = cur_term;
    int found = 0;
    if (setupterm(type, STDOUT_FILENO, &found) != OK) {
        // A failed look-up may still leave a description behind.
        if (cur_term != before) {
            TERMINAL* const partial = set_curterm(before);
            del_curterm(partial);
        }
        return Entry::Unknown;
    }
    const char* cup = tigetstr("cup");
    const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup;
    TERMINAL* const loaded = set_curterm(before);
    if (loaded != before) del_curterm(loaded);
    return addressable ? Entry::Usable : Entry::NoCursorAddress;
}

}  // namespace

std::string terminal_type_refusal(const char* type) {
    if (type == nullptr || *type == '\0')
        return std::string("TERM names no terminal type; ") + NEEDED;
    const std::string quoted = std::string("\"") + type + "\"";
    switch (look_up(type)) {
        case Entry::Unknown:
            return "the terminal type " + quoted + " is unknown; " + NEEDED;
        case Entry::NoCursorAddress:
            return "the terminal type " + quoted + " cannot place the cursor; " + NEEDED;
        case Entry::Usable:
            break;
    }
    return {};
}

}  // namespace memora::platform::term
