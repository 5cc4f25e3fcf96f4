// The printed report: its exact bytes (heading, line layout, pages, form feeds) and the
// Print command around it (update pass, one print job, nothing on the screen).
#include "core/report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/run.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/reminders.h"
#include "tests/support/screen_text.h"

namespace memora {
namespace {

using platform::script::ScriptPlatform;
using testing::remind;
using testing::TEST_DAY;
using testing::THU_7_MAR_96;

const std::string EMPTY_LINE = "\r\n";
const std::string TITLES =
    " Day     Date" + std::string(19, ' ') + "-Note-" + std::string(25, ' ') + " Ref #  Status\r\n";
const std::string RULE = " " + std::string(75, '=') + "\r\n";
const std::string HEADING = EMPTY_LINE + TITLES + RULE;

struct Report : ::testing::Test {
    ScriptPlatform io;
    memora::Run r{io};
    Report() { r.TODAY = THU_7_MAR_96; }
    void put(std::vector<Reminder> rems) {
        r.RECCOUNT = static_cast<int>(rems.size());
        for (std::size_t i = 0; i < rems.size(); ++i) r.table[i + 1] = rems[i];
    }
};

TEST_F(Report, NothingFromTodayOnGivesTheHeadingAndAFormFeed) {
    EXPECT_EQ(report_bytes(r), HEADING + "\f");
    put({remind(THU_7_MAR_96 - 1).note("Yesterday")});
    EXPECT_EQ(report_bytes(r), HEADING + "\f");
}

TEST_F(Report, LinesPutTheNumberAndStatusInFixedColumns) {
    struct Case {
        int noteLength;
        std::string afterNote;  // dots, number, padding and status
    };
    const std::string prefix = " Thu   3/7/96    ";  // weekday at 2, date at 8, note at 18
    const std::vector<Case> cases = {
        {1, std::string(47, '.') + " 1       ON\r\n"},
        {40, "........ 1       ON\r\n"},
        {47, ". 1       ON\r\n"},
        {48, " 1       ON\r\n"},
        // Longer than the column allows: no dots, the number follows straight on.
        {49, " 1      ON\r\n"},
        {50, " 1     ON\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noteLength);
        const std::string note(c.noteLength, 'n');
        put({remind(THU_7_MAR_96).note(note)});
        EXPECT_EQ(report_bytes(r), HEADING + prefix + note + c.afterNote + "\f");
    }
}

TEST_F(Report, StartsAtTodayAndIncludesTemporarilyDeletedReminders) {
    put({remind(THU_7_MAR_96 - 1).note("Gone"), remind(THU_7_MAR_96).note("Dentist").status("TD"),
         remind(THU_7_MAR_96 + 300).note("Renew passport")});
    const std::string expected = HEADING + " Thu   3/7/96    Dentist" + std::string(41, '.') +
                                 " 2       TD\r\n" + " Wed   1/1/97    Renew passport" +
                                 std::string(34, '.') + " 3       ON\r\n" + "\f";
    EXPECT_EQ(report_bytes(r), expected);
}

TEST_F(Report, EuropeanOrderPrintsDayFirst) {
    r.cfg.DATEFMT = 1;
    put({remind(THU_7_MAR_96 + 300).note("x")});
    EXPECT_EQ(report_bytes(r),
              HEADING + " Wed   1/1/97    x" + std::string(47, '.') + " 1       ON\r\n\f");
    r.table[1].date = THU_7_MAR_96 + 1;
    EXPECT_EQ(report_bytes(r),
              HEADING + " Fri   8/3/96    x" + std::string(47, '.') + " 1       ON\r\n\f");
}

// Texts keep every byte a file gave them; the printer gets "?" for the controls among
// them, so the report's CR LF and form feeds stay its only controls. Letters from 128 up
// are code page 437 and go as they are.
TEST_F(Report, ControlBytesInTextsPrintAsQuestionMarks) {
    put({remind(THU_7_MAR_96)
             .note("a\x07"
                   "b\x0c\x1b[2J\x7f\x82\t")
             .status("O\rN")});
    EXPECT_EQ(report_bytes(r), HEADING + " Thu   3/7/96    a?b??[2J?\x82?" + std::string(37, '.') +
                                   " 1       O?N\r\n\f");
}

// A report line for slot s of the page tests: every reminder dated today, note "R<s>".
std::string page_line(int s) {
    std::string note = "R" + std::to_string(s);
    std::string line = " Thu   3/7/96    " + note + std::string(48 - note.size(), '.') + " " +
                       std::to_string(s) + " ";
    line.resize(74, ' ');
    return line + "ON\r\n";
}

TEST_F(Report, FiftyNineLinesMakeAPage) {
    for (int n : {58, 59, 60, 118}) {
        SCOPED_TRACE(n);
        std::vector<Reminder> rems;
        for (int s = 1; s <= n; ++s)
            rems.push_back(remind(THU_7_MAR_96).note("R" + std::to_string(s)));
        put(rems);
        std::string expected = HEADING;
        for (int s = 1; s <= n; ++s) {
            expected += page_line(s);
            // The form feed's own line end is the new page's empty first line.
            if (s % 59 == 0) expected += "\f\r\n" + TITLES + RULE;
        }
        expected += "\f";
        EXPECT_EQ(report_bytes(r), expected);
    }
}

// ---- the Print command --------------------------------------------------------------------

TEST_F(Report, PrintSendsOneJobAndShowsNothing) {
    io.clock.set(TEST_DAY, 10 * 3600);
    put({remind(THU_7_MAR_96).note("Dentist"), remind(THU_7_MAR_96 + 1).note("Dinner")});
    io.disk.put("Personal.Dat", "");
    const std::string screen = testing::dump(io);
    EXPECT_THROW(PRINTREP(r), RedrawMain);
    ASSERT_EQ(io.print_jobs.size(), 1u);
    EXPECT_EQ(io.print_jobs[0], report_bytes(r));
    EXPECT_NE(io.print_jobs[0].find("Dinner"), std::string::npos);
    EXPECT_EQ(testing::dump(io), screen);
}

TEST_F(Report, PrintRunsTheUpdatePassFirst) {
    io.clock.set(TEST_DAY, 10 * 3600);
    // A weekly reminder of last Thursday moves on to today; its past copy is not printed.
    Reminder weekly = remind(THU_7_MAR_96 - 7).note("Choir");
    weekly.kind = "WK";
    put({weekly});
    EXPECT_THROW(PRINTREP(r), RedrawMain);
    ASSERT_EQ(io.print_jobs.size(), 1u);
    EXPECT_EQ(io.print_jobs[0],
              HEADING + " Thu   3/7/96    Choir" + std::string(43, '.') + " 2       ON\r\n\f");
}

TEST_F(Report, APrinterFailureIsARunTimeError) {
    for (int n : {24, 27, 57}) {
        io.printer_error = n;
        try {
            PRINTREP(r);
            ADD_FAILURE() << "returned";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, n);
        }
    }
    EXPECT_TRUE(io.print_jobs.empty());
}

}  // namespace
}  // namespace memora
