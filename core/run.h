// One run of memora: the program-run state every procedure works on. main builds one;
// every test builds a fresh one. Each part of the program keeps its own state in its own
// struct below.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dates/calendar.h"
#include "screen/toolkit.h"

namespace memora {

// One reminder, fields in the order the reminder file stores them.
struct Reminder {
    double date = 0;           // day serial; below 1 marks an empty slot
    float timeFraction = 0;    // minutes after midnight / 1440; 0 = no time
    std::string timeText;      // the time as shown when entered, "" = no time
    std::int16_t warnMinutes = 0;  // alarm lead; PASTMARK added on a past-occurrence copy
    std::string kind;          // "OT" "YR" "MN" "BW" "WK" or "SU".."SA"
    std::string status;        // "ON" active, "TD" temporarily deleted
    std::string note1, note2, note3;
    bool operator==(const Reminder&) const = default;
};

inline constexpr int MAXSLOTS = 600;
// Slots 1..600; slot 0 is scratch and never holds a reminder.
using ReminderTable = std::array<Reminder, MAXSLOTS + 1>;

// The eight settings, in file order, with their defaults.
struct Config {
    int BORDERFG = 11, BORDERBG = 1, SCREENFG = 0, SCREENBG = 3, DATAFG = 0;
    int MOVEBORDER = 1, TIMEFMT = 12, DATEFMT = 0;
    bool operator==(const Config&) const = default;
};

// The four reminder files.
struct ReminderFile {
    const char* menu;   // " Personal"
    const char* name;   // "Personal.Dat"
    const char* title;  // "Personal"
};
inline constexpr std::array<ReminderFile, 4> REMINDER_FILES = {{
    {" Personal", "Personal.Dat", "Personal"},
    {" Business", "Business.Dat", "Business"},
    {" Misc", "Misc.Dat", "Miscellaneous"},
    {" Demo", "Demo.Dat", "Demo"},
}};

struct ActiveFile {
    std::string name = "Personal.Dat";
    std::string title = "Personal";
    int index = 0;
};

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
    float lastAlarmCheck = 0;  // seconds since midnight of the last alarm check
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
