// Occurrences of the reminders in a range of days.
#include "ical/occurrences.h"

#include <algorithm>

#include "model/schedule.h"

namespace memora::ical {

std::vector<Occurrence> occurrences_in_range(ReminderBook& book, double today, double first,
                                             int days) {
    // The file may not have seen memora since some days: its weekly reminder still stands
    // on last week's date. The pass memora would run brings every reminder to its next
    // date, exactly as the main screen would show it.
    const double passDay = std::min(today, first);
    book.count = update_pass(*book.table, book.count, passDay);
    book.count = sort_and_compact(*book.table, book.count);

    const double last = first + days - 1;
    std::vector<Occurrence> list;
    for (int i = 1; i <= book.count; ++i) {
        const Reminder& rem = (*book.table)[i];
        if (rem.date < 1) continue;
        const bool copy = rem.warnMinutes >= PASTMARK;
        const bool hidden = rem.status == "TD";  // its own date only; memora brings it back after
        if (copy || !is_repeating_kind(rem.kind)) {
            if (!hidden && rem.date >= first && rem.date <= last) list.push_back({rem.date, &rem});
            continue;
        }
        // Each later date is the one the next update pass would give, counted from the
        // day after the previous occurrence.
        Reminder step = rem;
        while (step.date <= last) {
            if (step.date >= first && !(hidden && step.date == rem.date))
                list.push_back({step.date, &rem});
            const double next = next_date(step.date + 1, step);
            if (next <= step.date) break;  // no rule moves it on
            step.date = next;
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const Occurrence& a, const Occurrence& b) {
        return a.date + static_cast<double>(a.rem->timeFraction) <
               b.date + static_cast<double>(b.rem->timeFraction);
    });
    return list;
}

}  // namespace memora::ical
