// Date entry of the add dialogue.
#pragma once

namespace memora {

struct Run;

enum class DateEntry { Accepted, Refused, Esc };

// Edits the date at the cursor (8 places); an accepted date is set in r.CURREM.date.
DateEntry DATEENTRY(Run& r);

}  // namespace memora
