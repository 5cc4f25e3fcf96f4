// One run of memora: the program-run state every procedure works on. main builds one;
// every test builds a fresh one. Each part of the program keeps its own state in its own
// struct below. Headers that only pass a Run along declare `struct Run;`; a file includes
// this one when it uses Run's members.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/platform.h"
#include "screen/toolkit.h"

namespace memora {

// The store's safety state.
struct StoreState {
    // After the general trap has reported a failed save, the redraw does not save again
    // before the user's next action, so the main screen is always reached.
    bool holdSaves = false;
    // The active file failed to load: nothing may be saved over it until the user acts.
    bool loadFailed = false;
    // What start-up was doing when a failure ended the program ("cannot read
    // Personal.Dat"), for the message main prints once the terminal is restored.
    std::string endReason;
};

// The main screen's list and top line.
struct ListState {
    int PAGESTART = 0, LISTTOP = 0, PAGEFIRST = 0, PAGELAST = 0;
    std::array<int, 26> ROWMAP{};  // rows 5..23 used
    std::array<std::uint8_t, 3> BORDERCHARS{176, 177, 178};
    float lastAlarmCheck = 0;          // seconds since midnight of the last alarm check
    platform::SystemDate shownDate{};  // the system date the main screen was drawn for
};

struct Run : screen::Tk {
    using Tk::Tk;

    ReminderTable table{};
    int RECCOUNT = 0;
    std::vector<int> ALARMLIST;  // slots of today's reminders with a time and a warning
    Reminder CURREM;

    Config cfg;
    double TODAY = 0;
    DateTexts todayTexts;  // today's date texts, shown on the top line
    int DATEERR = 0;

    ActiveFile active;
    StoreState store;
    ListState list;
};

}  // namespace memora
