// Temporary delete and erase on the script backend, from the main menu's reference list
// and by slot (the action menu's way): the reminder file after each.
#include "editing/delete_erase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dates.h"
#include "core/run.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/edit_fixture.h"
#include "tests/support/screen_text.h"

using namespace memora;
using namespace memora::testing;
using platform::script::ScriptPlatform;

namespace {

Rec rec(double date, const std::string& note, const std::string& status = "ON") {
    Rec r;
    r.date = date;
    r.note1 = note;
    r.status = status;
    return r;
}

struct DeleteTest : ::testing::Test {
    ScriptPlatform io;
    memora::Run r{io};
    void load(const std::vector<Rec>& recs) {
        io.clock.set(TEST_DAY, 10 * 3600.0);
        io.disk.put("Personal.Dat", file_text(recs));
        SETTODAY(r);
        LOADREMS(r);
    }
    std::string file() { return io.disk.get("Personal.Dat"); }
};

TEST_F(DeleteTest, TemporaryDeleteKeepsTheOrderAndTheNumbers) {
    // The file is out of order on purpose: a temporary delete saves without sorting.
    const std::vector<Rec> recs = {rec(THU_7_MAR_96 + 3, "Later"), rec(THU_7_MAR_96, "Today"),
                                   rec(THU_7_MAR_96 + 9, "Last")};
    load(recs);
    io.keys.press("1 Enter");
    EXPECT_THROW(TEMPDELCMD(r), RedrawMain);
    EXPECT_EQ(file(), file_text({rec(THU_7_MAR_96 + 3, "Later", "TD"), recs[1], recs[2]}));
    EXPECT_EQ(r.table[1].status, "TD");
    EXPECT_EQ(r.RECCOUNT, 3);
}

TEST_F(DeleteTest, TemporaryDeleteOfADeletedReminderLeavesItDeleted) {
    load({rec(THU_7_MAR_96, "Today"), rec(THU_7_MAR_96 + 1, "Hidden", "TD")});
    const std::string before = file();
    r.list.PAGESTART = 2;
    EXPECT_THROW(TEMPDEL(r, 2), RedrawMain);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(r.list.PAGESTART, 2);  // a temporary delete leaves the main list where it was
}

TEST_F(DeleteTest, EraseRenumbersTheRemindersAfterIt) {
    load({rec(THU_7_MAR_96, "A"), rec(THU_7_MAR_96 + 1, "B"), rec(THU_7_MAR_96 + 2, "C"),
          rec(THU_7_MAR_96 + 3, "D")});
    r.list.PAGESTART = 3;
    io.keys.press("2 Enter");
    EXPECT_THROW(ERASECMD(r), RedrawMain);
    EXPECT_EQ(r.SCRNMODE, "DR");
    EXPECT_EQ(file(), file_text({rec(THU_7_MAR_96, "A"), rec(THU_7_MAR_96 + 2, "C"),
                                 rec(THU_7_MAR_96 + 3, "D")}));
    EXPECT_EQ(r.RECCOUNT, 3);
    EXPECT_EQ(r.table[2].note1, "C");
    EXPECT_EQ(r.list.PAGESTART, 0);
}

TEST_F(DeleteTest, EraseBySlotSortsWhatItSaves) {
    load({rec(THU_7_MAR_96 + 3, "Later"), rec(THU_7_MAR_96, "Today"),
          rec(THU_7_MAR_96 + 9, "Last")});
    EXPECT_THROW(ERASEREM(r, 3), RedrawMain);
    EXPECT_EQ(file(), file_text({rec(THU_7_MAR_96, "Today"), rec(THU_7_MAR_96 + 3, "Later")}));
}

TEST_F(DeleteTest, EscAtThePromptChangesNothing) {
    // A passed annual reminder: an update pass would move it and rewrite the file.
    const std::vector<Rec> recs = {rec(THU_7_MAR_96 - 2, "Passed"), rec(THU_7_MAR_96, "Today")};
    for (const bool erase : {false, true}) {
        ScriptPlatform io2;
        memora::Run r2{io2};
        io2.clock.set(TEST_DAY, 36000);
        io2.disk.put("Personal.Dat", file_text(recs));
        SETTODAY(r2);
        LOADREMS(r2);
        io2.keys.snap("list").press("Esc");
        EXPECT_THROW(erase ? ERASECMD(r2) : TEMPDELCMD(r2), RedrawMain);
        EXPECT_EQ(io2.disk.get("Personal.Dat"), file_text(recs));
        EXPECT_EQ(r2.table[1].note1, "Passed");
        // Listed as the file holds it: no update pass ran first.
        EXPECT_EQ(row_text(io2.snapshot("list")->cells, 4, 18, 6), "Passed");
    }
}

TEST_F(DeleteTest, NumbersOutsideTheTableAskAgain) {
    load({rec(THU_7_MAR_96, "A"), rec(THU_7_MAR_96 + 1, "B")});
    io.keys.press("3 Enter 0 . 4 Enter 0 . 5 Enter 1 . 5 Enter");  // 1.5 rounds to 2
    EXPECT_THROW(ERASECMD(r), RedrawMain);
    EXPECT_EQ(file(), file_text({rec(THU_7_MAR_96, "A")}));
}

}  // namespace
