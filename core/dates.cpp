// The date error box, typed dates and today.
#include "core/dates.h"

#include <optional>

#include "core/run.h"
#include "model/reminder.h"
#include "platform/platform.h"
#include "screen/infobox.h"
#include "screen/windows.h"

namespace memora {

double TEXT2SER(Run& r, const std::string& text, bool typed, DateTexts* texts) {
    r.DATEERR = 0;
    if (texts) *texts = DateTexts{};
    const std::optional<double> serial = parse_date_text(text, typed, r.cfg.DATEFMT);
    if (!serial) {
        DATEERRBOX(r);
        r.DATEERR = 1;
        return 0;
    }
    if (texts) *texts = SER2DATE(*serial, r.cfg.DATEFMT);
    return *serial;
}

void SETTODAY(Run& r) {
    const platform::SystemDate d = r.io.date();
    const std::string text = today_text(d.month, d.day, d.year);
    DateTexts texts;
    r.TODAY = TEXT2SER(r, text, false, &texts);
    r.todayTexts = texts;
}

void DATEERRBOX(Run& r) {
    // The field that asks again sets its own pointer region, so the box leaves it alone.
    screen::MESSAGEBOX(r, {.title = "-ERROR-", .text = " Date Error! ", .takesRegion = false});
}

}  // namespace memora
