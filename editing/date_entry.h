// Date entry of the add dialogue: the typed short date, read in the configured day/month
// order, with the one-time rule (a one-time reminder cannot be dated before today).
// Calls the line editor, TEXT2SER (with its date error box) and the information box.
#pragma once

namespace memora {

struct Run;

// Accepted: r.CURREM.date holds the date. Refused: a message has been shown; the caller
// shows its prompt again and calls anew. Esc: the caller abandons the reminder.
enum class DateEntry { Accepted, Refused, Esc };

// Edits a date of 8 places from an empty text at the cursor and judges it by the kind in
// r.CURREM.kind; every ending key but Esc submits the text.
DateEntry DATEENTRY(Run& r);

}  // namespace memora
