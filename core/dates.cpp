// The date error box, typed dates and today.
#include "core/dates.h"

#include <optional>

#include "core/run.h"
#include "model/reminder.h"
#include "platform/platform.h"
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
    const std::string saved = screen::SAVEBLK(r, 10, 11, 20, 68);
    screen::TITLEBOX(r, 12, 14, 18, 66, 2, 14, 0, -2, 10, "-ERROR-");
    r.io.color(14, 0);
    r.io.locate(15, 34);  // the centre of the box's inside
    r.io.print(" Date Error! ");
    r.io.bell();
    r.io.bell();
    // Keys typed meanwhile are not read: they wait for the field that asks again.
    r.io.pause(3);
    screen::RESTBLK(r, saved, 10, 11);
}

}  // namespace memora
