// memora-ical export.
#include "ical/commands.h"

namespace memora::ical {

int export_command(CommandArgs&) { throw Failure{"export: not built yet"}; }

}  // namespace memora::ical
