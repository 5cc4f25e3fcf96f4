// The watcher's sleep: until just past the start of the minute it waits for, never a
// zero-length sleep that would spin, never longer than the cap.
#include <gtest/gtest.h>

#include "notify/watch.h"

namespace memora::ical {
namespace {

TEST(SleepMs, WakesJustPastTheMinuteBoundaryWithinTheCap) {
    constexpr int CAP = 5 * 60 * 1000;
    struct Case {
        int minute;
        double seconds;
        int target;
        int want;
        const char* why;
    } cases[] = {
        {570, 0.0, 571, 60050, "a whole minute, and a little past its start"},
        {570, 59.99, 571, 60, "the boundary almost reached: still past it"},
        {570, 20.0, 573, 160050, "three minutes on"},
        {570, 0.0, 600, CAP, "far off: the cap"},
        {1439, 30.0, MINUTES_PER_DAY, 30050, "midnight"},
        {571, 0.5, 571, 1, "woken past the target (a clock set on): at least a millisecond"},
    };
    for (const Case& c : cases) {
        LocalNow now;
        now.day = 46000;
        now.minute = c.minute;
        now.seconds = c.seconds;
        EXPECT_EQ(sleep_ms(now, c.target, CAP), c.want) << c.why;
    }
}

}  // namespace
}  // namespace memora::ical
