// The reminder model's records: one reminder, the table of 600 slots, the eight settings
// and the four reminder files. Plain data; memora's screens and memora-ical's commands
// both work on these. Needs nothing but the standard library.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace memora {

// One reminder, fields in the order the reminder file stores them.
struct Reminder {
    double date = 0;               // day serial; below 1 marks an empty slot
    float timeFraction = 0;        // minutes after midnight / 1440; 0 = no time
    std::string timeText;          // the time as shown when entered, "" = no time
    std::int16_t warnMinutes = 0;  // alarm lead; PASTMARK added on a past-occurrence copy
    std::string kind;              // a code of the table of kinds (kinds.h): "OT" .. "SA"
    std::string status;            // "ON" active, "TD" temporarily deleted
    std::string note1, note2, note3;
    bool operator==(const Reminder&) const = default;
};

inline constexpr int MAXSLOTS = 600;
// Slots 1..600; slot 0 is scratch and never holds a reminder.
using ReminderTable = std::array<Reminder, MAXSLOTS + 1>;

// Appended to note 1 while note 2 holds more detail.
inline const std::string MOREMARK = " *";
inline bool ends_with_more_mark(const std::string& note1) { return note1.ends_with(MOREMARK); }
// Note 1 as the user typed it: without the marker, where it ends with one.
inline std::string without_more_mark(std::string note1) {
    if (ends_with_more_mark(note1)) note1.resize(note1.size() - MOREMARK.size());
    return note1;
}

// Added to the warning minutes of a past-occurrence copy.
inline constexpr int PASTMARK = 1000;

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

}  // namespace memora
