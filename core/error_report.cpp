// Run-time error messages: the error number looked up in the message table, shown in the
// information box.
#include "core/error_report.h"

#include "core/run.h"
#include "screen/infobox.h"

namespace memora {

void ERRREPORT(Run& r, int number) { screen::INFOBOX(r, error_message(number)); }

}  // namespace memora
