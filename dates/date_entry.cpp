// Placeholder until this part lands.
#include "dates/date_entry.h"
#include "core/run.h"

namespace memora {

DateEntry DATEENTRY(Run&) { return DateEntry::Esc; }

}  // namespace memora
