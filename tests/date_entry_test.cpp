// Date entry of the add dialogue: the typed date in the configured order, the one-time
// rule, and the keys that submit it.
#include "editing/date_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dates.h"
#include "core/run.h"
#include "model/reminder.h"
#include "platform/script/script_platform.h"
#include "tests/support/reminders.h"
#include "tests/support/screen_text.h"

namespace memora {
namespace {

using platform::script::ScriptPlatform;
using testing::row_text;
using testing::TEST_DAY;
using testing::THU_7_MAR_96;

// Records the middle line of every message box while it is shown (it is gone after).
class BoxRecorder : public ScriptPlatform {
  public:
    std::vector<std::string> boxes;
    void pause(double seconds) override {
        boxes.push_back(row_text(cells, 15, 14, 53));
        ScriptPlatform::pause(seconds);
    }
};

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

const std::string EXPIRED = "Date for this One Time Reminder has expired!";
const std::string DATE_ERROR = "Date Error!";

constexpr double MAR_6_96 = 35129;

struct Case {
    const char* kind;
    int dateFmt;
    const char* keys;  // typed text and the ending key
    DateEntry result;
    double date;  // r.CURREM.date afterwards (0: left unset)
    std::vector<std::string> boxes;
};

TEST(DateEntry, JudgesTheTypedDate) {
    const std::vector<Case> cases = {
        {"OT", 0, "3/7/96 Enter", DateEntry::Accepted, THU_7_MAR_96, {}},  // today is fine
        {"OT", 0, "3/6/96 Enter", DateEntry::Refused, 0, {EXPIRED}},       // yesterday is not
        {"YR", 0, "3/6/95 Enter", DateEntry::Accepted, 34763, {}},  // repeating kinds may lie back
        {"WK", 0, "3/6/96 Enter", DateEntry::Accepted, MAR_6_96, {}},
        {"OT", 0, "Enter", DateEntry::Refused, 0, {DATE_ERROR}},  // an empty date
        {"OT", 0, "1/1/9 Enter", DateEntry::Refused, 0, {DATE_ERROR}},
        {"OT", 0, "13/1/96 Enter", DateEntry::Refused, 0, {DATE_ERROR}},
        {"OT", 1, "25.12.96 Enter", DateEntry::Accepted, 35423, {}},  // European order
        {"OT", 1, "25-12-96 Enter", DateEntry::Accepted, 35423, {}},
        {"OT", 0, "25.12.96 Enter", DateEntry::Refused, 0, {DATE_ERROR}},  // not in US order
        {"OT", 1, "12/25/96 Enter", DateEntry::Refused, 0, {DATE_ERROR}},  // month 25
        {"OT", 0, "12/25/96 Enter", DateEntry::Accepted, 35423, {}},
        // Eight places: the ninth and tenth characters do not fit, 12/25/19 remains.
        {"OT", 0, "12/25/1996 Enter", DateEntry::Accepted, 43823, {}},
        // Every key that ends the editor submits the date, except Esc.
        {"OT", 0, "3/7/96 End", DateEntry::Accepted, THU_7_MAR_96, {}},
        {"OT", 0, "3/7/96 Up", DateEntry::Accepted, THU_7_MAR_96, {}},
        {"OT", 0, "3/7/96 Down", DateEntry::Accepted, THU_7_MAR_96, {}},
        {"OT", 0, "3/7/96 Home", DateEntry::Accepted, THU_7_MAR_96, {}},
        {"OT", 0, "3/7/96 Ctrl-Left", DateEntry::Accepted, THU_7_MAR_96, {}},
        {"OT", 0, "3/6/96 Up", DateEntry::Refused, 0, {EXPIRED}},
        {"OT", 0, "3/7/96 Esc", DateEntry::Esc, 0, {}},
        {"OT", 0, "Esc", DateEntry::Esc, 0, {}},
    };
    for (const Case& c : cases) {
        BoxRecorder io;
        io.clock.set(TEST_DAY, 10 * 3600);
        memora::Run r{io};
        SETTODAY(r);
        ASSERT_EQ(r.TODAY, THU_7_MAR_96);
        r.cfg.DATEFMT = c.dateFmt;
        r.CURREM.kind = c.kind;
        // The keys are single characters except the ending key, the last name.
        std::string keys = c.keys;
        const std::size_t blank = keys.rfind(' ');
        if (blank != std::string::npos) io.keys.type(keys.substr(0, blank));
        io.keys.press(blank == std::string::npos ? keys : keys.substr(blank + 1));
        io.locate(9, 43);
        EXPECT_EQ(DATEENTRY(r), c.result) << c.keys;
        EXPECT_EQ(r.CURREM.date, c.date) << c.keys;
        std::vector<std::string> shown;
        for (const std::string& b : io.boxes) shown.push_back(trimmed(b));
        EXPECT_EQ(shown, c.boxes) << c.keys;
        EXPECT_TRUE(io.keys.empty()) << c.keys;
        EXPECT_EQ(r.MAXLEN, 0);
    }
}

TEST(DateEntry, EditsAtTheCursorAndShowsTheDateErrorBoxCentred) {
    BoxRecorder io;
    io.clock.set(TEST_DAY, 10 * 3600);
    memora::Run r{io};
    SETTODAY(r);
    r.CURREM.kind = "OT";
    io.keys.type("3/7/9").press("Enter");
    io.locate(9, 43);
    EXPECT_EQ(DATEENTRY(r), DateEntry::Refused);
    ASSERT_EQ(io.boxes.size(), 1u);
    EXPECT_EQ(io.boxes[0].substr(34 - 14, 13), " Date Error! ");
    EXPECT_EQ(row_text(io, 9, 43, 6), "3/7/9 ");  // the typed text stays where it was typed
    EXPECT_EQ(r.CURREM.date, 0);
}

}  // namespace
}  // namespace memora
