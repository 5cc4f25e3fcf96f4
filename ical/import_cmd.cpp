// memora-ical import.
#include "ical/commands.h"

namespace memora::ical {

int import_command(CommandArgs&) { throw Failure{"import: not built yet"}; }

}  // namespace memora::ical
