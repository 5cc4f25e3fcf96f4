// memora-ical sync.
#include "ical/commands.h"

namespace memora::ical {

int sync_command(CommandArgs&) { throw Failure{"sync: not built yet"}; }

}  // namespace memora::ical
