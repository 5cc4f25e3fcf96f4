// The one way tests make a reminder: its day, then only what the test is about, each part
// by its name, in any order:
//     remind(day).kind("WK").at(9 * 60, "9:00A").warn(15).note("Dentist")
// What is not named is what a bare record holds: a one-time, active reminder with no time,
// no warning and empty notes. And the day the script clock starts on, for every test.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "model/reminder.h"
#include "model/times.h"
#include "platform/script/script_platform.h"

namespace memora::testing {

// Day serial of a civil date: 1 is 1 January 1900 (computed here independently of the
// calendar code under test).
constexpr double serial(int y, int m, int d) {
    y -= m <= 2;
    const long era = y / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<double>(days - 693900);  // days since 31 December 1899
}

// The script clock's default day, Thursday 7 March 1996: "today" unless a test sets another.
inline constexpr platform::SystemDate TEST_DAY = platform::script::DEFAULT_DAY;
inline constexpr double THU_7_MAR_96 = serial(TEST_DAY.year, TEST_DAY.month, TEST_DAY.day);
static_assert(THU_7_MAR_96 == 35130);

class ReminderBuilder {
  public:
    explicit ReminderBuilder(double date) {
        rem_.date = date;
        rem_.kind = "OT";
        rem_.status = "ON";
    }
    ReminderBuilder& kind(std::string code) {
        rem_.kind = std::move(code);
        return *this;
    }
    ReminderBuilder& status(std::string status) {
        rem_.status = std::move(status);
        return *this;
    }
    ReminderBuilder& note(std::string note1, std::string note2 = "", std::string note3 = "") {
        rem_.note1 = std::move(note1);
        rem_.note2 = std::move(note2);
        rem_.note3 = std::move(note3);
        return *this;
    }
    ReminderBuilder& warn(int minutes) {
        rem_.warnMinutes = static_cast<std::int16_t>(minutes);
        return *this;
    }
    // A time of day in whole minutes after midnight, with the text the record holds for it
    // (none, as a file written by something else may leave it, unless given).
    ReminderBuilder& at(int minutes, std::string text = "") {
        rem_.timeFraction = static_cast<float>(minutes) / 1440.0f;
        rem_.timeText = std::move(text);
        return *this;
    }
    // A time of day with the text memora shows for it, in the 12- or 24-hour form.
    ReminderBuilder& at_shown(int minutes, int timefmt = 12) {
        rem_.timeFraction = static_cast<float>(minutes) / 1440.0f;
        rem_.timeText = time_text(rem_.timeFraction, timefmt);
        return *this;
    }
    operator Reminder() const { return rem_; }  // NOLINT: a builder stands for its reminder
    Reminder build() const { return rem_; }

  private:
    Reminder rem_;
};

inline ReminderBuilder remind(double date) { return ReminderBuilder(date); }

}  // namespace memora::testing
