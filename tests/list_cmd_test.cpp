// The List command: its page layout, pages of 19 overlapping by one line, the Down and Up
// rules and the end of the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_screen.h"
#include "core/run.h"
#include "platform/cells.h"
#include "tests/main_screen_fixture.h"

namespace memora::testing {
namespace {

// Starts the program, opens the List command from the main menu and runs `keys` in it;
// each page is snapped as "p1", "p2", ... before the key that leaves it.
struct ListRun {
    ScriptPlatform io;
    std::vector<std::string> pages;

    void run(const std::vector<Reminder>& rems, const std::vector<std::string>& keys) {
        seed(io, rems);
        io.keys.idle(0.2).press("Alt-M").type("l");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            io.keys.snap("p" + std::to_string(i + 1)).press(keys[i]);
        }
        io.keys.idle(0.2).snap("end");
        memora::Run r{io};
        run_until_script_ends(r);
    }
    const platform::Cells& page(int n) { return io.snapshot("p" + std::to_string(n))->cells; }
    std::string note_at(int n, int row) { return row_text(page(n), row, 18, 8); }
    bool main_screen_at_end() {
        return dump(io.snapshot("end")->cells, 2, 2).find("Current Reminder") != std::string::npos;
    }
};

// An 80-column line with texts at their columns.
std::string line_of(const std::vector<std::pair<int, std::string>>& parts) {
    std::string l(80, ' ');
    for (const auto& [col, text] : parts)
        l.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return l;
}

std::string note(int i) {
    std::string n = "Note " + std::to_string(i);
    return n + std::string(8 - n.size(), '.');
}

TEST(ListCmd, LaysOutEachLineWithDotsToTheNumberAndListsTemporarilyDeletedOnes) {
    ListRun l;
    std::vector<Reminder> rems = {remind(THU_7_MAR_96 - 3).note("three days back"),
                                  remind(THU_7_MAR_96).note(std::string(40, 'x')),
                                  remind(THU_7_MAR_96 + 1).status("TD").note("hidden for now"),
                                  remind(THU_7_MAR_96 + 2).note(std::string(50, 'y'))};
    l.run(rems, {"Esc"});
    const platform::Cells& p = l.page(1);
    EXPECT_EQ(row_text(p, 2, 1, 80),
              line_of({{2, "Day     Date"}, {33, "-Note-"}, {64, " Ref #  Status"}}));
    EXPECT_EQ(attr_at(p, 2, 2), attr_of(11, 1));
    EXPECT_EQ(attr_at(p, 2, 20), attr_of(0, 3));
    EXPECT_EQ(row_text(p, 4, 1, 80), line_of({{2, "Mon"},
                                              {8, "3/4/96"},
                                              {18, "three days back" + std::string(33, '.')},
                                              {66, " 1 "},
                                              {75, "ON"}}));
    EXPECT_EQ(row_text(p, 5, 18, 48), std::string(40, 'x') + "........");
    EXPECT_EQ(row_text(p, 5, 66, 11), " 2       ON");
    EXPECT_EQ(row_text(p, 6, 2, 3), "Fri");
    EXPECT_EQ(row_text(p, 6, 75, 2), "TD");
    // A note longer than the dots' field: no dots, and the number still in its place.
    EXPECT_EQ(row_text(p, 7, 18, 48), std::string(48, 'y'));
    EXPECT_EQ(row_text(p, 7, 66, 3), " 4 ");
    EXPECT_EQ(attr_at(p, 4, 2), attr_of(0, 3));
    EXPECT_EQ(row_text(p, 8, 1, 80), std::string(80, ' '));
    EXPECT_EQ(row_text(p, 24, 23, 39), " Press <Dwn Arrow> to continue listing-");
    EXPECT_EQ(attr_at(p, 24, 23), attr_of(15, 4));
    EXPECT_EQ(p.cursor.row, 25);
    EXPECT_EQ(p.cursor.col, 62);
    EXPECT_TRUE(l.main_screen_at_end());
}

TEST(ListCmd, PagesOf19OverlapByOneLineAndDownAtTheEndReturns) {
    ListRun l;
    l.run(daily(40), {"Down", "Down", "Down"});
    EXPECT_EQ(l.note_at(1, 4), note(1));
    EXPECT_EQ(l.note_at(1, 22), note(19));
    EXPECT_EQ(l.note_at(2, 4), note(19));
    EXPECT_EQ(l.note_at(2, 22), note(37));
    EXPECT_EQ(l.note_at(3, 4), note(37));
    EXPECT_EQ(l.note_at(3, 7), note(40));
    EXPECT_EQ(row_text(l.page(3), 8, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(l.main_screen_at_end());
}

TEST(ListCmd, APageEndingOnTheLastReminderIsTheLast) {
    for (int count : {19, 20}) {
        SCOPED_TRACE(count);
        ListRun l;
        l.run(daily(count), {"Down", "Down"});
        if (count == 19) {
            EXPECT_EQ(l.note_at(1, 22), note(19));
            // The first Down already left: the second found the main screen.
            EXPECT_NE(dump(l.page(2), 2, 2).find("Current Reminder"), std::string::npos);
        } else {
            EXPECT_EQ(l.note_at(2, 4), note(19));
            EXPECT_EQ(l.note_at(2, 5), note(20));
            EXPECT_TRUE(l.main_screen_at_end());
        }
    }
}

TEST(ListCmd, UpGoesBackEighteenFromTheLastPageLeftButNotBeforeTheFirst) {
    ListRun l;
    // Pages start at 1, 19, 37; Up from the third goes to 19 - 18 = 1, Up on the first
    // stays, other keys only ask again.
    l.run(daily(45), {"Down", "Down", "Up", "Up", "x", "PgDn", "Down", "Esc"});
    EXPECT_EQ(l.note_at(3, 4), note(37));
    EXPECT_EQ(l.note_at(4, 4), note(1));
    EXPECT_EQ(l.note_at(5, 4), note(1));
    EXPECT_EQ(l.note_at(6, 4), note(1));
    EXPECT_EQ(l.note_at(7, 4), note(1));
    EXPECT_EQ(l.note_at(8, 4), note(19));
    EXPECT_TRUE(l.main_screen_at_end());
}

TEST(ListCmd, AnEmptyFileShowsTheHeadingAndDownReturns) {
    ListRun l;
    l.run({}, {"Down"});
    EXPECT_EQ(row_text(l.page(1), 2, 2, 12), "Day     Date");
    EXPECT_EQ(row_text(l.page(1), 4, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(l.main_screen_at_end());
}

}  // namespace
}  // namespace memora::testing
