// The watcher against a clock the test steps: the clock set forward, set back, over an
// alarm minute, a resume from suspend, a zone change, and the two daylight saving changes
// of Europe/Berlin (from the system's tz database). The scripted clock does what the
// kernel does for the real one: a step ends the wait at once (the timerfd is cancelled),
// a resume past the instant ends it at the resume.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/reminder_file.h"
#include "notify/watch.h"
#include "tests/ical/temp_dir.h"
#include "tests/support/reminders.h"

namespace memora::ical {
namespace {

namespace fs = std::filesystem;

// Sets TZ for one test and puts the old value back.
struct Zone {
    std::string saved;
    bool had = false;
    explicit Zone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved = tz, had = true;
        set(zone);
    }
    static void set(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~Zone() {
        if (had)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
};

std::time_t utc(const char* text) {
    std::tm t{};
    ::strptime(text, "%Y-%m-%d %H:%M:%S", &t);
    return ::timegm(&t);
}

// "09:30:00 CET": the local time the clock shows at `t`.
std::string shown(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S %Z", &local);
    return text;
}

// A clock that jumps as told and otherwise runs to each instant it is asked to wait for.
struct ScriptedClock : WatchClock {
    struct Step {
        std::time_t at, to;          // at `at` the clock shows `to` (set, or a resume)
        const char* zone = nullptr;  // and the zone becomes this one
    };
    timespec now_{};
    std::vector<Step> steps;
    std::time_t end = 0;

    timespec now() override { return now_; }
    bool wait_until(const timespec& deadline, std::span<pollfd> fds) override {
        for (pollfd& p : fds) p.revents = 0;
        const bool later = deadline.tv_sec > now_.tv_sec ||
                           (deadline.tv_sec == now_.tv_sec && deadline.tv_nsec > now_.tv_nsec);
        if (!later) {
            ADD_FAILURE() << "a wait that does not wait, at " << shown(now_.tv_sec);
            return false;
        }
        if (!steps.empty() && steps.front().at <= deadline.tv_sec) {
            now_ = {steps.front().to, 0};
            if (steps.front().zone) Zone::set(steps.front().zone);
            steps.erase(steps.begin());
            return true;
        }
        if (deadline.tv_sec > end) return false;
        now_ = deadline;
        return true;
    }
};

struct Recorder : Notifier {
    ScriptedClock& clock;
    std::vector<std::string> rang;  // "09:30:00 CET|9:31A Text"
    explicit Recorder(ScriptedClock& c) : clock(c) {}
    bool deliver(const std::string& text) override {
        rang.push_back(shown(clock.now().tv_sec) + "|" + text);
        return true;
    }
};

// A reminder file of one-time reminders on one day, each ringing at the alarm minute
// given ("9:30" rings at 9:30: its time is a minute later, with a minute's warning).
void write_day(const fs::path& dir, int month, int day, int year,
               const std::vector<std::string>& alarm_minutes) {
    auto table = std::make_unique<ReminderTable>();
    int count = 0;
    for (const std::string& at : alarm_minutes) {
        const int minute =
            std::stoi(at.substr(0, at.find(':'))) * 60 + std::stoi(at.substr(at.find(':') + 1)) + 1;
        const std::string text = std::to_string(minute / 60) + ":" + (minute % 60 < 10 ? "0" : "") +
                                 std::to_string(minute % 60);
        (*table)[++count] =
            testing::remind(DATE2SER(month, day, year)).at(minute, text).warn(1).note("at " + at);
    }
    std::ofstream(dir / "Personal.Dat", std::ios::binary) << format_reminder_file(*table, count);
}

// Runs a watcher on the file from `start` until `end` with the clock's steps.
std::vector<std::string> watch(const TempDir& dir, std::time_t start, std::time_t end,
                               std::vector<ScriptedClock::Step> steps) {
    ScriptedClock clock;
    clock.now_ = {start, 0};
    clock.steps = std::move(steps);
    clock.end = end;
    CommonOptions common;
    common.dir = dir.path;
    ReminderSource source(common);
    Recorder recorder(clock);
    AlarmRecord record(std::nullopt);
    Watcher watcher(source, recorder, record, clock);
    EXPECT_EQ(watcher.run(), EXIT_OK);
    return recorder.rang;
}

using Rang = std::vector<std::string>;

TEST(Watcher, AClockSetOrAResumeRingsWithinASecondOfTheMinuteAndNothingTwice) {
    Zone berlin("Europe/Berlin");  // CET, UTC+1, in December
    TempDir dir;
    write_day(dir.path, 12, 28, 2026, {"9:30"});
    const std::time_t end = utc("2026-12-28 08:50:00");  // 09:50 CET
    struct Case {
        const char* why;
        const char* zone;  // at the start
        const char* start;
        std::vector<ScriptedClock::Step> steps;
        Rang want;
    } cases[] = {
        {"set forward to 30 s before the minute: at the minute",
         "Europe/Berlin",
         "2026-12-28 07:00:10",
         {{utc("2026-12-28 07:00:20"), utc("2026-12-28 08:29:30")}},
         {"09:30:00 CET|9:31 at 9:30"}},
        {"set back a minute and a half after it rang: not again",
         "Europe/Berlin",
         "2026-12-28 08:29:50",
         {{utc("2026-12-28 08:31:00"), utc("2026-12-28 08:29:30")}},
         {"09:30:00 CET|9:31 at 9:30"}},
        {"set back twice over the minute: not again",
         "Europe/Berlin",
         "2026-12-28 08:29:50",
         {{utc("2026-12-28 08:30:30"), utc("2026-12-28 08:29:59")},
          {utc("2026-12-28 08:30:10"), utc("2026-12-28 08:20:00")}},
         {"09:30:00 CET|9:31 at 9:30"}},
        {"set forward over the minute: once, late",
         "Europe/Berlin",
         "2026-12-28 08:00:10",
         {{utc("2026-12-28 08:00:20"), utc("2026-12-28 08:33:20")}},
         {"09:33:20 CET|9:31 at 9:30"}},
        {"set forward more than ten minutes past it: let go",
         "Europe/Berlin",
         "2026-12-28 08:00:10",
         {{utc("2026-12-28 08:00:20"), utc("2026-12-28 08:41:00")}},
         {}},
        {"suspended before the minute, resumed 5 minutes after it: at the resume",
         "Europe/Berlin",
         "2026-12-28 08:20:00",
         {{utc("2026-12-28 08:25:00"), utc("2026-12-28 08:35:00")}},
         {"09:35:00 CET|9:31 at 9:30"}},
        {"resumed 20 minutes after it: let go",
         "Europe/Berlin",
         "2026-12-28 08:20:00",
         {{utc("2026-12-28 08:25:00"), utc("2026-12-28 08:50:00")}},
         {}},
        {"the zone changed from UTC to Berlin: at 9:30 Berlin time",
         "UTC",
         "2026-12-28 08:00:00",
         {{utc("2026-12-28 08:10:00"), utc("2026-12-28 08:10:00"), "Europe/Berlin"}},
         {"09:30:00 CET|9:31 at 9:30"}},
    };
    for (const Case& c : cases) {
        Zone::set(c.zone);
        EXPECT_EQ(watch(dir, utc(c.start), end, c.steps), c.want) << c.why;
    }
}

TEST(Watcher, SpringForwardRingsTheSkippedHourAtItsEndInMinuteOrder) {
    // 28 March 2027: 02:00 CET is followed by 03:00 CEST.
    Zone berlin("Europe/Berlin");
    TempDir dir;
    write_day(dir.path, 3, 28, 2027, {"1:59", "2:10", "2:15", "2:55", "3:00", "3:01"});
    const Rang want = {
        "01:59:00 CET|2:00 at 1:59",  "03:00:00 CEST|2:11 at 2:10", "03:00:00 CEST|2:16 at 2:15",
        "03:00:00 CEST|2:56 at 2:55", "03:00:00 CEST|3:01 at 3:00", "03:01:00 CEST|3:02 at 3:01",
    };
    EXPECT_EQ(watch(dir, utc("2027-03-28 00:57:30"), utc("2027-03-28 01:10:00"), {}), want);
    // Started in the first minute after the gap: the gap's alarms all the same.
    const Rang late(want.begin() + 1, want.end());
    auto rang = watch(dir, utc("2027-03-28 01:00:20"), utc("2027-03-28 01:10:00"), {});
    ASSERT_EQ(rang.size(), late.size());
    EXPECT_EQ(rang[0], "03:00:20 CEST|2:11 at 2:10");
    EXPECT_EQ(rang.back(), late.back());
}

TEST(Watcher, AutumnRingsTheRepeatedHourOnce) {
    // 31 October 2027: 03:00 CEST is followed by 02:00 CET, so 02:00-02:59 comes twice.
    Zone berlin("Europe/Berlin");
    TempDir dir;
    write_day(dir.path, 10, 31, 2027, {"1:59", "2:00", "2:30", "2:59", "3:00"});
    const Rang want = {
        "01:59:00 CEST|2:00 at 1:59", "02:00:00 CEST|2:01 at 2:00", "02:30:00 CEST|2:31 at 2:30",
        "02:59:00 CEST|3:00 at 2:59", "03:00:00 CET|3:01 at 3:00",
    };
    EXPECT_EQ(watch(dir, utc("2027-10-30 23:58:30"), utc("2027-10-31 02:10:00"), {}), want);
}

}  // namespace
}  // namespace memora::ical
