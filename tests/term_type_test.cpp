// Which terminal types the terminal backend takes, asked of the machine's own terminfo
// database: the common ones with cursor addressing are taken; one without it, an unknown
// one and none at all are refused, each with the line the program prints.
#include "platform/term/term_type.h"

#include <gtest/gtest.h>

#include <string>

namespace memora::platform::term {
namespace {

TEST(TerminalType, TypesThatPlaceTheCursorAreTaken) {
    for (const char* type : {"xterm", "linux", "vt100", "screen", "tmux-256color"}) {
        EXPECT_EQ(terminal_type_refusal(type), "") << type;
    }
}

TEST(TerminalType, OthersAreRefusedInOneLineThatSaysWhy) {
    const std::string needed = "an 80 x 25 terminal such as xterm or the Linux console is needed";
    const struct {
        const char* type;
        std::string line;
    } cases[] = {
        {"dumb", "the terminal type \"dumb\" cannot place the cursor; " + needed},
        {"no-such-terminal-type",
         "the terminal type \"no-such-terminal-type\" is unknown; " + needed},
        {"", "TERM names no terminal type; " + needed},
        {nullptr, "TERM names no terminal type; " + needed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "(not set)");
        EXPECT_EQ(terminal_type_refusal(c.type), c.line);
    }
    // A refusal leaves nothing behind: a good type is still taken afterwards.
    EXPECT_EQ(terminal_type_refusal("xterm"), "");
}

}  // namespace
}  // namespace memora::platform::term
