// Fixtures of the main-screen tests: reminder files in the file format, written to the
// script disk, and a run that starts the whole program on them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/startup.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/script/script_platform.h"
#include "tests/support/reminders.h"
#include "tests/support/screen_text.h"

namespace memora::testing {

using platform::script::ScriptExhausted;
using platform::script::ScriptPlatform;

// Nine CR LF lines per reminder, the date line holding date + 1.
inline std::string reminder_file(const std::vector<Reminder>& rems) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\r\n"; };
    for (const Reminder& rem : rems) {
        line(number_text(rem.date + 1, 7));
        line(number_text(rem.timeFraction, 7));
        line(rem.timeText);
        line(number_text(rem.warnMinutes, 7));
        line(rem.kind);
        line(rem.status);
        line(rem.note1);
        line(rem.note2);
        line(rem.note3);
    }
    return out;
}

// The eight settings as Memora.CFG holds them.
inline std::string config_file(const Config& c) {
    std::string out;
    for (int v : {c.BORDERFG, c.BORDERBG, c.SCREENFG, c.SCREENBG, c.DATAFG, c.MOVEBORDER, c.TIMEFMT,
                  c.DATEFMT})
        out += number_text(v, 7) + "\r\n";
    return out;
}

// `count` one-time reminders from `first` on, one a day, noted "Note 1", "Note 2", ...
inline std::vector<Reminder> daily(int count, double first = THU_7_MAR_96) {
    std::vector<Reminder> rems;
    for (int i = 0; i < count; ++i)
        rems.push_back(remind(first + i).note("Note " + std::to_string(i + 1)));
    return rems;
}

// Writes the reminder file (and the configuration when given) for the Personal file.
inline void seed(ScriptPlatform& io, const std::vector<Reminder>& rems,
                 const Config* cfg = nullptr) {
    io.disk.put("Personal.Dat", reminder_file(rems));
    if (cfg) io.disk.put("Memora.CFG", config_file(*cfg));
}

// Runs the whole program until its script is used up.
inline void run_until_script_ends(Run& r) {
    try {
        run_memora(r);
    } catch (const ScriptExhausted&) {
        return;
    }
    ADD_FAILURE() << "the program ended before its script did";
}

// The text of the list line at `row` from column 3 to 78.
inline std::string list_line(ScriptPlatform& io, int row) { return row_text(io, row, 3, 76); }

}  // namespace memora::testing
