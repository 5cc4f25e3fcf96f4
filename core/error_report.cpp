// Placeholder until this part lands.
#include "core/error_report.h"

namespace memora {

std::string error_message(int) { return {}; }
void ERRREPORT(Run&, int) {}

}  // namespace memora
