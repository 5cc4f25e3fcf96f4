// The reference list on the script backend: the page, the pager's rules (overlapping
// pages, the end flag of each use, Up and its anchor), the numbers it takes, and the
// main-menu entry that opens the Display/Edit screen from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/run.h"
#include "core/store.h"
#include "editing/display_edit.h"
#include "platform/cells.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/edit_fixture.h"
#include "tests/support/screen_text.h"

using namespace memora;
using namespace memora::testing;
using platform::script::ScriptExhausted;
using platform::script::ScriptPlatform;

namespace {

const std::string SHOW = " Enter the reference number for the reminder to be displayed";
const std::string DELETE = " Enter the reference number for the reminder to be deleted";

// `old` reminders long past (40 days back on), then `current` from today on, one a day.
std::vector<Rec> reminders(int old, int current) {
    std::vector<Rec> recs;
    for (int i = 0; i < old + current; ++i) {
        Rec r;
        r.date = i < old ? THU_7_MAR_96 - 40 + i : THU_7_MAR_96 + (i - old);
        r.note1 = "R" + std::to_string(i + 1);
        recs.push_back(r);
    }
    return recs;
}

struct ListTest : ::testing::Test {
    ScriptPlatform io;
    memora::Run r{io};
    void load(const std::vector<Rec>& recs) {
        io.clock.set(TEST_DAY, 10 * 3600.0);
        io.disk.put("Personal.Dat", file_text(recs));
        SETTODAY(r);
        LOADREMS(r);
    }
    const platform::Cells& snap(const std::string& label) {
        const auto* s = io.snapshot(label);
        if (s == nullptr) throw std::runtime_error("no snapshot " + label);
        return s->cells;
    }
    // The reference number shown on a list row, as text.
    std::string ref_on(const std::string& label, int row) {
        return row_text(snap(label), row, 66, 4);
    }
};

TEST_F(ListTest, PageShowsHeadingsLinesAndPrompt) {
    std::vector<Rec> recs = reminders(0, 4);
    recs[0].date = THU_7_MAR_96 - 4;  // four days back: not listed
    recs[1].date = THU_7_MAR_96 - 3;  // three days back: listed first
    recs[3].status = "TD";
    recs[3].note1 = std::string(50, 'n');  // longer than the dotted leader
    load(recs);
    io.keys.snap("page").press("Esc");
    EXPECT_THROW(REFLIST(r, SHOW, RefListUse::Display), RedrawMain);
    const auto& p = snap("page");
    EXPECT_EQ(row_text(p, 2, 2, 12), "Day     Date");
    EXPECT_EQ(row_text(p, 2, 33, 6), "-Note-");
    EXPECT_EQ(row_text(p, 2, 64, 14), " Ref #  Status");
    EXPECT_EQ(attr_at(p, 2, 2), attr_of(11, 1));
    EXPECT_EQ(row_text(p, 4, 2, 3), "Mon");
    EXPECT_EQ(row_text(p, 4, 8, 6), "3/4/96");
    EXPECT_EQ(row_text(p, 4, 18, 49), "R2" + std::string(46, '.') + " ");
    EXPECT_EQ(row_text(p, 4, 66, 3), " 2 ");
    EXPECT_EQ(row_text(p, 4, 75, 2), "ON");
    EXPECT_EQ(attr_at(p, 4, 2), attr_of(0, 3));
    EXPECT_EQ(row_text(p, 5, 2, 3), "Sat");
    // No dots after a long note; the reference number is written over its end.
    EXPECT_EQ(row_text(p, 6, 18, 48), std::string(48, 'n'));
    EXPECT_EQ(row_text(p, 6, 66, 2), " 4");
    EXPECT_EQ(row_text(p, 6, 75, 2), "TD");
    EXPECT_EQ(row_text(p, 7, 1, 80), std::string(80, ' '));
    EXPECT_EQ(attr_at(p, 15, 40), attr_of(0, 3));
    EXPECT_EQ(row_text(p, 24, 10, static_cast<int>(SHOW.size())), SHOW);
    EXPECT_EQ(row_text(p, 25, 10, 58),
              "         or press <Dwn Arrow> to contine listing-         ");
    EXPECT_EQ(attr_at(p, 24, 10), attr_of(15, 4));
    EXPECT_EQ(p.cursor.row, 25);
    EXPECT_EQ(p.cursor.col, 60);
}

TEST_F(ListTest, DeleteListPutsTheStatusAtColumn74) {
    load(reminders(0, 2));
    io.keys.snap("page").press("Esc");
    EXPECT_THROW(REFLIST(r, DELETE, RefListUse::Delete), RedrawMain);
    EXPECT_EQ(row_text(snap("page"), 4, 74, 3), "ON ");
    EXPECT_EQ(row_text(snap("page"), 24, 10, static_cast<int>(DELETE.size())), DELETE);
}

TEST(RefList, TakesNumbersRoundedHalfToEvenWithinTheTable) {
    struct Case {
        std::string keys;
        int slot;
    };
    const Case cases[] = {
        {"7 . 4 Enter", 7},
        {"2 . 5 Enter", 2},  // an exact half goes to the even neighbour
        {"3 . 5 Enter", 4},
        {"0 . 5 Enter 1 Enter", 1},    // 0.5 rounds to 0: asked again
        {"9 Enter 8 Enter", 8},        // above RECCOUNT: asked again
        {"Enter - 2 Enter 5 End", 5},  // nothing typed, a negative; any ending key but the pager's
        {"x 6 Enter", 6},              // a letter is refused by the field
    };
    for (const Case& c : cases) {
        auto io = std::make_unique<ScriptPlatform>();
        memora::Run r{*io};
        io->clock.set(TEST_DAY, 36000);
        io->disk.put("Personal.Dat", file_text(reminders(0, 8)));
        SETTODAY(r);
        LOADREMS(r);
        io->keys.press(c.keys);
        EXPECT_EQ(REFLIST(r, SHOW, RefListUse::Display), c.slot) << c.keys;
    }
}

TEST_F(ListTest, ReferenceNumbersOfThreeDigitsCanBeTyped) {
    load(reminders(0, 120));
    io.keys.press("1 0 5 Enter");
    EXPECT_EQ(REFLIST(r, SHOW, RefListUse::Display), 105);
}

TEST_F(ListTest, TheBlankSlotOfAnEmptiedFileIsNotTaken) {
    load({Rec{0, "0", "", 0, "", "", "", "", ""}});
    io.keys.press("1 Enter").snap("again").press("Esc");
    EXPECT_THROW(REFLIST(r, SHOW, RefListUse::Display), RedrawMain);
    EXPECT_EQ(snap("again").cursor.row, 25);
}

TEST_F(ListTest, PagesOverlapByOneAndDownOnTheLastPageLeaves) {
    load(reminders(0, 25));
    io.keys.snap("p1").press("Down").snap("p2").press("Down");
    EXPECT_THROW(REFLIST(r, SHOW, RefListUse::Display), RedrawMain);
    EXPECT_EQ(ref_on("p1", 4), " 1  ");
    EXPECT_EQ(ref_on("p1", 22), " 19 ");
    EXPECT_EQ(ref_on("p2", 4), " 19 ");
    EXPECT_EQ(ref_on("p2", 10), " 25 ");
    EXPECT_EQ(ref_on("p2", 11), "    ");
}

TEST_F(ListTest, DownWithATypedValueStillPages) {
    load(reminders(0, 25));
    io.keys.press("3 Down").snap("p2").press("Esc");
    EXPECT_THROW(REFLIST(r, SHOW, RefListUse::Display), RedrawMain);
    EXPECT_EQ(ref_on("p2", 4), " 19 ");
}

TEST_F(ListTest, DisplayListEndsOnAPageThatReachesTheLastReminder) {
    load(reminders(0, 19));
    io.keys.press("Down").snap("never");
    EXPECT_THROW(REFLIST(r, SHOW, RefListUse::Display), RedrawMain);
    EXPECT_EQ(io.snapshot("never"), nullptr);
}

TEST_F(ListTest, DeleteListShowsOneMorePageWithOnlyTheLastReminder) {
    load(reminders(0, 19));
    io.keys.press("Down").snap("last").press("Down");
    EXPECT_THROW(REFLIST(r, DELETE, RefListUse::Delete), RedrawMain);
    EXPECT_EQ(ref_on("last", 4), " 19 ");
    EXPECT_EQ(ref_on("last", 5), "    ");
}

TEST_F(ListTest, UpWhenTheFirstListedSlotIs19OrMoreShowsOlderReminders) {
    load(reminders(20, 10));  // the first listed slot is 21
    io.keys.snap("first").press("Up").snap("older");
    // Above the first listed slot, Up counts as a number entry.
    io.keys.press("Up").snap("asked").press("5 Up");
    EXPECT_EQ(REFLIST(r, SHOW, RefListUse::Display), 5);
    EXPECT_EQ(ref_on("first", 4), " 21 ");
    EXPECT_EQ(ref_on("older", 4), " 3  ");
    EXPECT_EQ(ref_on("asked", 4), " 3  ");
}

TEST_F(ListTest, UpWhenTheFirstListedSlotIsBelow19ShowsTheFirstPageAgain) {
    load(reminders(10, 10));  // the first listed slot is 11
    io.keys.press("Up").snap("again").press("Esc");
    EXPECT_THROW(REFLIST(r, SHOW, RefListUse::Display), RedrawMain);
    EXPECT_EQ(ref_on("again", 4), " 11 ");
}

TEST_F(ListTest, DownDownUpGoesBackToTheFirstPage) {
    // The anchor is the start of the second page; below slot 1 it moves forward again by
    // 18, so a second Up keeps the first page (it is not clamped to slot 1).
    load(reminders(4, 46));  // the first listed slot is 5
    io.keys.press("Down Down").snap("third").press("Up").snap("back").press("Up").snap("still");
    io.keys.press("Esc");
    EXPECT_THROW(REFLIST(r, SHOW, RefListUse::Display), RedrawMain);
    EXPECT_EQ(ref_on("third", 4), " 41 ");
    EXPECT_EQ(ref_on("back", 4), " 5  ");
    EXPECT_EQ(ref_on("still", 4), " 5  ");
}

TEST_F(ListTest, AnEmptyListLeavesOnDown) {
    load({});
    io.keys.press("Down");
    EXPECT_THROW(REFLIST(r, DELETE, RefListUse::Delete), RedrawMain);
}

TEST_F(ListTest, DisplayEntryRunsTheUpdatePassThenOpensTheChosenReminder) {
    Rec passed;
    passed.date = THU_7_MAR_96 - 2;  // 5 March: the pass moves it to next year
    passed.note1 = "Passed";
    Rec today;
    today.note1 = "Today";
    load({passed, today});
    io.keys.press("3 Enter");
    EXPECT_THROW(DISPLAYCMD(r), ScriptExhausted);
    EXPECT_EQ(r.SCRNMODE, "DD");
    EXPECT_EQ(row_text(io, 4, 27, 30), " Reminder Display/Edit Screen ");
    EXPECT_EQ(row_text(io, 6, 24, 3), "  3");
    EXPECT_EQ(row_text(io, 8, 13, 23), " 3/5/97  Wed-Mar 5,1997");
    EXPECT_EQ(row_text(io, 10, 25, 7), " Passed");
}

}  // namespace
