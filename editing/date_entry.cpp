// Date entry of the add dialogue.
#include "editing/date_entry.h"

#include <string>

#include "core/dates.h"
#include "core/run.h"
#include "model/kinds.h"
#include "model/reminder.h"
#include "screen/editors.h"
#include "screen/infobox.h"

namespace memora {

namespace {
using screen::EndKey;
constexpr int DATE_PLACES = 8;
}  // namespace

DateEntry DATEENTRY(Run& r) {
    std::string text;
    r.MAXLEN = DATE_PLACES;
    screen::TEXTINP(r, text);
    if (r.EXITCODE == EndKey::Esc) return DateEntry::Esc;
    // Enter, End, Up, Down, Home and Ctrl+Left all submit: the date step has no field to
    // go back to, so every key but Esc means "take this date".
    double serial = TEXT2SER(r, text, true);
    if (r.DATEERR == 1) return DateEntry::Refused;
    if (is_one_time_kind(r.CURREM.kind) && serial < r.TODAY) {
        screen::INFOBOX(r, "Date for this One Time Reminder has expired!");
        return DateEntry::Refused;
    }
    r.CURREM.date = serial;
    return DateEntry::Accepted;
}

}  // namespace memora
