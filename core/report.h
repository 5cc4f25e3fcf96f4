// The printed report of the reminders from today on.
#pragma once
#include <string>

#include "core/run.h"

namespace memora {

// The report's bytes for the table as it stands.
std::string report_bytes(Run& r);
// The Print command: update pass, the report to the printer, back to the main screen.
void PRINTREP(Run& r);

}  // namespace memora
