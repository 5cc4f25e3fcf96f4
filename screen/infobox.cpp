// Placeholder until this part lands.
#include "screen/infobox.h"

namespace memora::screen {

void INFOBOX(Tk&, const std::string&) {}
int centred_column(double, int) { return 1; }

}  // namespace memora::screen
