// memora-ical notify.
#include "ical/commands.h"

namespace memora::ical {

int notify_command(CommandArgs&) { throw Failure{"notify: not built yet"}; }

}  // namespace memora::ical
