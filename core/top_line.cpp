// The main screen's top line: the shade border round the screen edge, today's date, the
// running clock and the alarm check, one idle step at a time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/main_screen.h"
#include "core/run.h"
#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/platform.h"

namespace memora {

namespace {

void put_char(Run& r, int row, int col, std::uint8_t c) {
    r.io.locate(row, col);
    r.io.print(std::string(1, static_cast<char>(c)));
}

// Rings the bell once for every reminder of today whose alarm minute is the present one.
// Checked at most once a second, and again as soon as the time of day has passed
// midnight. INT is floor: an alarm value of -0.9 belongs to the minute before midnight.
void topline_alarm(Run& r) {
    // In single precision throughout, like the stored check time: a double compared with
    // its own rounded-up float would look earlier and count as a pass of midnight.
    const float t = static_cast<float>(r.io.seconds_since_midnight());
    const float last = r.list.lastAlarmCheck;
    if (!(t >= last + 1.0f || t < last)) return;
    r.list.lastAlarmCheck = t;
    if (r.ALARMLIST.empty()) return;
    const double minute = std::floor(static_cast<double>(t) / 60);
    for (int s : r.ALARMLIST) {
        if (s < 1 || s > MAXSLOTS) continue;
        const Reminder& rem = r.table[s];
        if (rem.status == "TD" || rem.date == 0) continue;
        const double a = std::floor(1440.0 * rem.timeFraction - rem.warnMinutes + 0.1);
        if (a == minute) r.io.bell();
    }
}

}  // namespace

void TOPLINE(Run& r) {
    r.io.color(r.cfg.BORDERFG, r.cfg.BORDERBG);
    for (int p = 1; p <= 3; ++p) {
        const std::uint8_t c = r.list.BORDERCHARS[p - 1];
        for (int col = p; col <= 20; col += 3) put_char(r, 1, col, c);
        r.io.locate(1, 22);
        r.io.print(long_date(r.todayTexts, r.cfg.DATEFMT));
        for (int col = p + 38; col <= 50; col += 3) put_char(r, 1, col, c);
        r.io.locate(1, 52);
        r.io.print(r.io.time_text());
        topline_alarm(r);
        for (int col = p + 60; col <= 80; col += 3) put_char(r, 1, col, c);
        for (int row = p + 1; row <= p + 22; row += 3) put_char(r, row, 80, c);
        for (int col = 80 - p; col >= 4 - p; col -= 3) put_char(r, 25, col, c);
        for (int row = 26 - p; row >= 4 - p; row -= 3) put_char(r, row, 1, c);
    }
    if (r.cfg.MOVEBORDER == 1) {
        // (old 3, old 1, old 2): the pattern moves one cell clockwise each step.
        auto& b = r.list.BORDERCHARS;
        b = {b[2], b[0], b[1]};
    }
    // The step's tenth of a second, cut short by a key or a click so it is acted on at once.
    // A still border changes nothing on the screen before the clock's next second, so the
    // step sleeps until just past it: the clock and the once-a-second alarm check keep their
    // pace, and an idle screen wakes once a second instead of ten times.
    double wait = 0.1;
    if (r.cfg.MOVEBORDER != 1) {
        const double t = r.io.seconds_since_midnight();
        wait = std::clamp(std::floor(t) + 1.001 - t, 0.001, 1.0);
    }
    r.io.wait_input(wait);
}

}  // namespace memora
