// Placeholder until this part lands.
#include "core/report.h"

namespace memora {

std::string report_bytes(Run&) { return {}; }
void PRINTREP(Run&) {}

}  // namespace memora
