// memora-ical agenda.
#include "ical/commands.h"

namespace memora::ical {

int agenda_command(CommandArgs&) { throw Failure{"agenda: not built yet"}; }

}  // namespace memora::ical
