// Whether curses can drive a terminal type: the terminfo database must know it, and it
// must be able to place the cursor (a type without cursor addressing, such as "dumb",
// would get the screen as one long stream of text). Only the database is read; the
// terminal itself is not touched, so a refusal leaves it exactly as it was.
#pragma once
#include <string>

namespace memora::platform::term {

// Empty when the type can be driven; otherwise the one line that says why, for the
// program to print after its name. `type` is TERM's value, null when TERM is not set.
std::string terminal_type_refusal(const char* type);

}  // namespace memora::platform::term
