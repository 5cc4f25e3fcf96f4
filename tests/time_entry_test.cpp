// Time entry of the add dialogue, the time texts, and the edit screen's looser reader.
#include "editing/time_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/run.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/box_platforms.h"
#include "tests/support/screen_text.h"

namespace memora {
namespace {

using platform::script::ScriptExhausted;
using platform::script::ScriptPlatform;
using testing::attr_at;
using testing::attr_of;
using testing::BoxRecorder;
using testing::row_text;

const std::string TIME_ERROR = "Error in Time Input";
const std::string MIDNIGHT = "The Midnight Hour Is Not Allowed";
const std::string TOO_LATE = "Reminder Time Error!";

int minutes_of(float fraction) { return static_cast<int>(std::lround(fraction * 1440.0)); }

// ---- TIME2TXT ---------------------------------------------------------------------------

TEST(TimeText, TwelveAndTwentyFourHourForms) {
    struct Case {
        int minutes;
        const char* twelve;
        const char* twentyFour;
    };
    const Case cases[] = {
        {30, "0:30A", "00:30"},   {1, "0:01A", "00:01"},    {60, "1:00A", "01:00"},
        {545, "9:05A", "09:05"},  {719, "11:59A", "11:59"}, {720, "12:00P", "12:00"},
        {750, "12:30P", "12:30"}, {810, "1:30P", "13:30"},  {1439, "11:59P", "23:59"},
    };
    for (const Case& c : cases) {
        const float f = static_cast<float>(c.minutes) / 1440.0f;
        EXPECT_EQ(time_text(f, 12), c.twelve) << c.minutes;
        EXPECT_EQ(time_text(f, 24), c.twentyFour) << c.minutes;
        EXPECT_EQ(time_text(f, 13), c.twentyFour) << "any value but 12 is the 24-hour form";
    }
    EXPECT_EQ(time_text(0, 12), "");
    EXPECT_EQ(time_text(0, 24), "");
}

TEST(TimeText, Time2TxtUsesTheConfiguredFormat) {
    ScriptPlatform io;
    memora::Run r{io};
    r.CURREM.timeFraction = 810.0f / 1440.0f;
    r.cfg.TIMEFMT = 12;
    TIME2TXT(r);
    EXPECT_EQ(r.CURREM.timeText, "1:30P");
    r.cfg.TIMEFMT = 24;
    TIME2TXT(r);
    EXPECT_EQ(r.CURREM.timeText, "13:30");
    r.CURREM.timeFraction = 0;
    TIME2TXT(r);
    EXPECT_EQ(r.CURREM.timeText, "");
}

// ---- TXT2TIME ---------------------------------------------------------------------------

TEST(Txt2Time, ReadsLooselyAndRefusesMidnightAndOverflow) {
    struct Case {
        const char* text;
        int minutes;          // when accepted
        std::string refusal;  // the message, or "" when accepted
    };
    const Case cases[] = {
        {"9:75", 615, ""},    // minutes run over into the next hour
        {"9:60", 600, ""},    // accepted here, unlike TIMEINP
        {"930", 930, ""},     // no colon: minutes alone (15:30)
        {"12:30P", 750, ""},  // as TIME2TXT writes it
        {"12:30A", 30, ""},
        {"12:30a", 30, ""},
        {"1:30p", 810, ""},
        {"12:30", 750, ""},  // no letter: 12 is noon, not the 12-hour 12
        {"09:05", 545, ""},
        {"0:30A", 30, ""},
        {"12:00P", 720, ""},
        {"11:59P", 1439, ""},
        {"23:59", 1439, ""},
        {"13:30P", 0, TOO_LATE},  // P counts in either format
        {"9 . 05x", 905, ""},     // other characters are ignored
        {"24:00", 0, MIDNIGHT},
        {"12:00A", 0, MIDNIGHT},
        {"0", 0, MIDNIGHT},
        {"abc", 0, MIDNIGHT},
        {"1441", 0, TOO_LATE},
        {"99999999999999999999999999:00", 0, TOO_LATE},
        {"1:99999999999999999999999999", 0, TOO_LATE},
    };
    for (const Case& c : cases) {
        BoxRecorder io;
        memora::Run r{io};
        r.CURREM.timeFraction = 100.0f / 1440.0f;  // the time before the edit
        const bool accepted = TXT2TIME(r, c.text);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(accepted) << c.text;
            EXPECT_EQ(io.boxes, std::vector<std::string>{c.refusal}) << c.text;
            EXPECT_EQ(minutes_of(r.CURREM.timeFraction), 100) << "a refused text keeps the time";
        } else {
            EXPECT_TRUE(accepted) << c.text;
            EXPECT_TRUE(io.boxes.empty()) << c.text;
            EXPECT_EQ(minutes_of(r.CURREM.timeFraction), c.minutes) << c.text;
        }
    }
}

TEST(Txt2Time, EmptyTextRemovesTheTime) {
    BoxRecorder io;
    memora::Run r{io};
    r.CURREM.timeFraction = 0.5f;
    EXPECT_TRUE(TXT2TIME(r, ""));
    EXPECT_EQ(r.CURREM.timeFraction, 0.0f);
    EXPECT_TRUE(io.boxes.empty());
}

TEST(Txt2Time, ReadsBackEveryTextTime2TxtWrites) {
    ScriptPlatform io;
    memora::Run r{io};
    for (int format : {12, 24}) {
        for (int m = 1; m < 1440; ++m) {
            const std::string text = time_text(static_cast<float>(m) / 1440.0f, format);
            ASSERT_TRUE(TXT2TIME(r, text)) << text;
            ASSERT_EQ(minutes_of(r.CURREM.timeFraction), m) << text;
            ASSERT_EQ(time_text(r.CURREM.timeFraction, format), text);
        }
    }
}

// ---- TIMEINP ----------------------------------------------------------------------------

enum class Ends { Returns, Esc };

struct EntryCase {
    int format;
    const char* keys;
    Ends ends;
    int minutes;  // when it returns with a time (-1: timeFraction untouched)
    std::vector<std::string> boxes;
};

void run_entry(const EntryCase& c) {
    BoxRecorder io;
    io.keys.press(c.keys);
    memora::Run r{io};
    r.CURREM.timeFraction = 5.0f / 1440.0f;  // left over from a previous reminder
    auto call = [&] { TIMEINP(r, c.format); };
    if (c.ends == Ends::Esc) {
        EXPECT_THROW(call(), RedrawMain) << c.keys;
    } else {
        EXPECT_NO_THROW(call()) << c.keys;
        if (c.minutes >= 0) {
            EXPECT_EQ(minutes_of(r.CURREM.timeFraction), c.minutes) << c.keys;
        }
    }
    EXPECT_EQ(io.boxes, c.boxes) << c.keys;
    EXPECT_TRUE(io.keys.empty()) << c.keys << ": keys left over";
}

TEST(TimeInp, TwelveHourFormat) {
    const std::vector<EntryCase> cases = {
        {12, "1 2 : 3 0 Enter A Enter", Ends::Returns, 30, {}},
        {12, "1 2 : 3 0 Enter P Enter", Ends::Returns, 750, {}},
        {12, "1 2 : 0 0 Enter P Enter", Ends::Returns, 720, {}},
        {12, "1 : 3 0 Enter p Enter", Ends::Returns, 810, {}},
        {12, "1 1 : 5 9 Enter P Enter", Ends::Returns, 1439, {}},
        {12, "0 : 3 0 Enter a Enter", Ends::Returns, 30, {}},
        // 12:00 A is midnight; the repeat keeps the text, so Enter and P make it noon.
        {12, "1 2 : 0 0 Enter A Enter Enter P Enter", Ends::Returns, 720, {MIDNIGHT}},
        {12, "1 3 : 0 0 Enter P Enter Esc", Ends::Esc, -1, {TIME_ERROR}},
        {12, "9 : 6 0 Enter A Enter Esc", Ends::Esc, -1, {TIME_ERROR}},
        {12, "9 Enter P Enter Esc", Ends::Esc, -1, {MIDNIGHT}},  // no colon, no hours
        {12, "9 x 3 0 Enter A Enter Esc", Ends::Esc, -1, {TIME_ERROR}},
        // The A/P question ignores other keys; Up and Left go back with the text kept.
        {12, "9 : 3 0 Enter x Enter Up Enter A Enter", Ends::Returns, 570, {}},
        {12, "9 : 3 0 Enter Left Enter P Enter", Ends::Returns, 1290, {}},
        // After the letter only Enter accepts: Backspace goes back, another key is an error.
        {12, "9 : 3 0 Enter A Backspace Enter P Enter", Ends::Returns, 1290, {}},
        {12, "9 : 3 0 Enter A x Enter A Enter", Ends::Returns, 570, {TIME_ERROR}},
        {12, "9 : 3 0 Enter Esc", Ends::Esc, -1, {}},
        {12, "9 : 3 0 Enter A Esc", Ends::Esc, -1, {}},
        {12, "Enter", Ends::Returns, 0, {}},  // no time, no question
        {12, "End Esc", Ends::Esc, -1, {}},   // an empty text left by End goes to A/P
        {12, "End A Enter Esc", Ends::Esc, -1, {MIDNIGHT}},
        {12, "9 : 3 0 Up", Ends::Returns, 5, {}},  // Up sets nothing
    };
    for (const EntryCase& c : cases) run_entry(c);
}

TEST(TimeInp, TwentyFourHourFormat) {
    const std::vector<EntryCase> cases = {
        {24, "1 3 : 0 0 Enter", Ends::Returns, 780, {}},
        {24, "2 3 : 5 9 Enter", Ends::Returns, 1439, {}},
        {24, "1 2 : 3 0 Enter", Ends::Returns, 750, {}},
        {24, "0 : 0 1 Enter", Ends::Returns, 1, {}},
        {24, "9 : 3 0 : Enter", Ends::Returns, 570, {}},  // a further colon is ignored
        {24, "9 : 3 0 Down", Ends::Returns, 570, {}},     // any ending key but Esc and Up
        {24, "2 4 : 0 0 Enter Esc", Ends::Esc, -1, {TIME_ERROR}},
        {24, "9 : 6 0 Enter Esc", Ends::Esc, -1, {TIME_ERROR}},
        {24, "9 Enter Esc", Ends::Esc, -1, {MIDNIGHT}},
        {24, "0 : 0 0 Enter Esc", Ends::Esc, -1, {MIDNIGHT}},
        {24, "End Esc", Ends::Esc, -1, {MIDNIGHT}},
        {24, "Enter", Ends::Returns, 0, {}},
        {24, "Up", Ends::Returns, 5, {}},
        // Only 12 is the 12-hour format: 13 asks no A/P question.
        {13, "1 3 : 0 0 Enter", Ends::Returns, 780, {}},
        // A refused time is corrected in place: Backspace over "60" and type "45".
        {24, "9 : 6 0 Enter Backspace Backspace 4 5 Enter", Ends::Returns, 585, {TIME_ERROR}},
    };
    for (const EntryCase& c : cases) run_entry(c);
}

TEST(TimeInp, UpReportsExitCodeThree) {
    ScriptPlatform io;
    io.keys.press("Up");
    memora::Run r{io};
    TIMEINP(r, 12);
    EXPECT_EQ(r.EXITCODE, 3);
}

TEST(TimeInp, ShowsTheLetterAndKeepsTheFieldColourAfterAnError) {
    ScriptPlatform io;
    io.keys.press("1 3 : 0 0 Enter P").snap("letter").press("Enter Esc");
    memora::Run r{io};
    io.color(0, 3);
    EXPECT_THROW(TIMEINP(r, 12), RedrawMain);
    const auto* shot = io.snapshot("letter");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(row_text(shot->cells, 11, 56, 5), "13:00");
    EXPECT_EQ(row_text(shot->cells, 11, 66, 1), "P");
    // After the error box the field is edited again with the typed text, in its colour.
    EXPECT_EQ(row_text(io, 11, 56, 5), "13:00");
    EXPECT_EQ(attr_at(io, 11, 56), attr_of(0, 3));
}

}  // namespace
}  // namespace memora
