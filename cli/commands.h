// The commands of memora-ical, one file each. Each parses its own options (with
// parse_command_line) and returns the exit status, or throws UsageError / Failure.
#pragma once
#include "cli/options.h"

namespace memora::ical {

int export_command(CommandArgs& args);
int import_command(CommandArgs& args);
int agenda_command(CommandArgs& args);
int sync_command(CommandArgs& args);
int notify_command(CommandArgs& args);

}  // namespace memora::ical
