// Placeholder until this part lands.
#include "editing/time_entry.h"

namespace memora {

void TIMEINP(Run&, int) {}
void TIME2TXT(Run&) {}
bool TXT2TIME(Run&, const std::string&) { return true; }

}  // namespace memora
