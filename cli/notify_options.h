// memora-ical notify's command line:
//   memora-ical notify [--once] [-C DIR] [-f NAME] [--command PROGRAM [ARG...]]
// Everything after --command belongs to the program, so --command comes last.
#pragma once
#include <string>
#include <vector>

#include "cli/options.h"

namespace memora::ical {

struct NotifyOptions {
    bool once = false;
    std::vector<std::string> command;  // empty: the default way of notifying
};

extern const char* const NOTIFY_USAGE;

// Parses notify's arguments (args.argv[0] being "notify"); UsageError on a mistake,
// including a --command without a program or a program that cannot be found.
NotifyOptions parse_notify_options(CommandArgs& args);

}  // namespace memora::ical
