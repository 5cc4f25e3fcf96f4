// The day's alarms by memora's alarm rule.
#include "notify/schedule.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ical/text.h"
#include "model/reminder_file.h"
#include "model/schedule.h"

namespace memora::ical {

int alarm_minute(const Reminder& rem) {
    // In double, like the main screen's check: 1440 * a single-precision fraction lands a
    // hair below the whole minute, and the 0.1 brings it back before INT (floor) cuts.
    const double a = std::floor(1440.0 * rem.timeFraction - rem.warnMinutes + 0.1);
    return static_cast<int>(std::max(a, -1.0));
}

std::string alarm_text(const Reminder& rem) {
    std::string note = rem.note1;
    note.erase(note.find_last_not_of(' ') + 1);
    return cp437_to_utf8(rem.timeText + " " + note);
}

std::vector<Alarm> day_alarms(const ReminderTable& table, int count, double day) {
    // The update pass on a copy: it moves the passed reminders on to their next date as
    // memora would on opening today, but nothing of it is ever saved.
    auto updated = std::make_unique<ReminderTable>(table);
    const int n = update_pass(*updated, count, day);
    std::vector<Alarm> alarms;
    for (int slot : alarm_list(*updated, n, day)) {
        const Reminder& rem = (*updated)[slot];
        if (rem.status == "TD" || rem.warnMinutes >= PASTMARK) continue;
        const int minute = alarm_minute(rem);
        if (minute < 0) continue;
        alarms.push_back({minute, alarm_text(rem), 0});
    }
    std::stable_sort(alarms.begin(), alarms.end(),
                     [](const Alarm& a, const Alarm& b) { return a.minute < b.minute; });
    // Twins (same minute, same text) are two reminders and ring twice; the ordinal keeps
    // their occurrences apart in the record of what has rung.
    for (std::size_t i = 1; i < alarms.size(); ++i) {
        for (std::size_t j = i; j-- > 0 && alarms[j].minute == alarms[i].minute;)
            if (alarms[j].text == alarms[i].text) {
                alarms[i].ordinal = alarms[j].ordinal + 1;
                break;
            }
    }
    return alarms;
}

std::int64_t first_minute_to_check(std::int64_t last, std::int64_t now) {
    return std::min(std::max(last + 1, now - LATE_LIMIT_MINUTES), now);
}

}  // namespace memora::ical
