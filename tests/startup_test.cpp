// Start-up: the new-start box, the first-load trap, the order of start-up and what it
// leaves on disk.
#include "core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/reminders.h"
#include "tests/support/screen_text.h"

namespace memora {
namespace {

using platform::script::ScriptExhausted;
using platform::script::ScriptPlatform;
using testing::attr_at;
using testing::attr_of;
using testing::row_text;
using testing::TEST_DAY;
using testing::THU_7_MAR_96;

// Eight numbers, one to a line, each with a space on both sides and ended by CR LF. They stand in
// the order of Config's fields, as the last test shows.
const std::string DEFAULT_CFG = " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n";
// Both texts are padded to 50 characters, the width read from column 16, so the comparison covers
// the blanks too.
const std::string NEW_START_LINE_1 = "   Data Files Not Found-If This is A New Start    ";
const std::string NEW_START_LINE_2 = "    Press ALT(C) to Continue or <Esc> To Exit     ";

// The scripted platform outlives each Run, so its disk and unread keys carry over when a test
// starts the program again. Tests put files and keys in place, call start(), then look at the
// disk, the screen and the Run.
struct StartupTest : ::testing::Test {
    ScriptPlatform io;
    std::unique_ptr<memora::Run> run = std::make_unique<memora::Run>(io);
    // Bound once to the first Run. A test that assigns a new one to run destroys that object and
    // must go through run from then on.
    memora::Run& r = *run;  // for tests that keep the first run

    // Runs the program until it ends or the script runs out; the end's error number, or
    // -1 when the script ran out.
    int start() {
        try {
            run_memora(*run);
        } catch (const EndProgram& e) {
            return e.error;
        } catch (const ScriptExhausted&) {
            return -1;
        }
        // Reached only if run_memora returns normally, an outcome kept apart from the other two so
        // that no test takes it for an end.
        return -2;
    }

    // Lists the real directory behind the scripted disk. The set sorts the names, so comparisons
    // don't depend on directory order.
    std::set<std::string> files() {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(io.disk.dir()))
            names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(StartupTest, NewStartBoxShowsItsTextsAndARunningClock) {
    // Two seconds before the hour, so the 2.5 idle seconds carry the clock through seconds,
    // minutes and hours to 09:00:00.
    io.clock.set(1995, 3, 14, 8 * 3600 + 59 * 60 + 58);  // 08:59:58
    io.keys.idle(2.5);
    EXPECT_EQ(start(), -1);
    EXPECT_EQ(row_text(io, 9, 16, 50), NEW_START_LINE_1);
    EXPECT_EQ(row_text(io, 11, 16, 50), NEW_START_LINE_2);
    EXPECT_EQ(attr_at(io, 9, 16), attr_of(15, 4));
    // Column 65 is the last of the 50 that start at 16, so the colour is checked at both ends of
    // the box.
    EXPECT_EQ(attr_at(io, 11, 65), attr_of(15, 4));
    EXPECT_EQ(row_text(io, 4, 11, 22), "- Optional New Start -");
    EXPECT_EQ(attr_at(io, 4, 11), attr_of(10, 0));
    EXPECT_EQ(attr_at(io, 4, 9), attr_of(14, 0));  // the frame's corner
    EXPECT_EQ(row_text(io, 1, 52, 8), "09:00:00");
    EXPECT_TRUE(files().empty()) << "nothing is created while the box waits";
}

TEST_F(StartupTest, EscInTheNewStartBoxEndsAtOnceAndCreatesNothing) {
    io.keys.press("Esc");
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(row_text(io, 9, 16, 50), NEW_START_LINE_1) << "the screen is left as it was";
}

TEST_F(StartupTest, AnyOtherKeyCreatesTheFileEmptyAndTheDefaultConfiguration) {
    for (const char* key : {"Alt-C", "Enter", "c"}) {
        SCOPED_TRACE(key);
        // files() returns a copy of the names, so removing files during the loop doesn't disturb
        // it. Without the removal the second key would find the first key's files and get no box.
        for (const std::string& name : files()) io.disk.remove(name);
        run = std::make_unique<memora::Run>(io);
        memora::Run& fresh = *run;
        io.keys.press(key).press("Esc");  // Esc on the main screen quits
        try {
            run_memora(fresh);
        } catch (const EndProgram& e) {
            EXPECT_EQ(e.error, 0);
        } catch (const ScriptExhausted&) {
        }
        EXPECT_EQ(files(), (std::set<std::string>{"MEMORA.CFG", "Personal.Dat"}));
        EXPECT_EQ(io.disk.get("Personal.Dat"), "");
        EXPECT_EQ(io.disk.get("MEMORA.CFG"), DEFAULT_CFG);
        EXPECT_EQ(fresh.RECCOUNT, 0);
        EXPECT_FALSE(fresh.store.loadFailed);
        // Drops keys this start left unread, which the next one would otherwise take as its first.
        io.keys.items().clear();
    }
}

TEST_F(StartupTest, TheNextStartGoesStraightToTheMainCycle) {
    io.disk.put("Personal.Dat", "");
    io.disk.put("MEMORA.CFG", DEFAULT_CFG);
    // The snapshot keeps the screen as it was before Esc. The final screen alone couldn't show
    // that the box never appeared at the first wait.
    io.keys.snap("first wait").press("Esc");
    start();
    const auto* shot = io.snapshot("first wait");
    ASSERT_NE(shot, nullptr) << "the program never waited";
    EXPECT_NE(row_text(shot->cells, 9, 16, 50), NEW_START_LINE_1);
    EXPECT_NE(row_text(io, 9, 16, 50), NEW_START_LINE_1);
    EXPECT_EQ(io.disk.get("Personal.Dat"), "");
    EXPECT_EQ(io.disk.get("MEMORA.CFG"), DEFAULT_CFG);
}

TEST_F(StartupTest, TheActiveFileRecordChoosesTheFileThatIsCreated) {
    // The first line of the record names the reminder file; the title is that name without its
    // extension.
    io.disk.put("ActFile.Dat", "Business.Dat\r\n 1 \r\n");
    io.keys.press("Alt-C Esc");
    start();
    EXPECT_TRUE(io.disk.has("Business.Dat"));
    EXPECT_FALSE(io.disk.has("Personal.Dat"));
    EXPECT_EQ(r.active.title, "Business");
    EXPECT_EQ(io.disk.get("ActFile.Dat"), "Business.Dat\r\n 1 \r\n") << "read, never written";
}

TEST_F(StartupTest, ADamagedReminderFileEndsTheProgramWithItsNumberAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    };
    // The first record stops after three of its nine lines. The second has all nine, but a word
    // where the second line needs a number.
    const Case cases[] = {
        {"ends inside a record", " 35131 \r\n 0 \r\n\r\n", 62},
        {"a bad number line", " 35131 \r\n zero \r\n\r\n 0 \r\nOT\r\nON\r\nn\r\n\r\n\r\n", 13},
    };
    for (const Case& c : cases) {
        run = std::make_unique<memora::Run>(io);
        io.disk.put("Personal.Dat", c.bytes);
        // If the damaged file were accepted, Esc would end the run with 0 and the check of the
        // error number would fail.
        io.keys.press("Esc");
        EXPECT_EQ(start(), c.error) << c.name;
        EXPECT_EQ(io.disk.get("Personal.Dat"), c.bytes) << c.name;
        // The reminder file is loaded before the default configuration is written, so a failed
        // load leaves no MEMORA.CFG.
        EXPECT_FALSE(io.disk.has("MEMORA.CFG")) << c.name << ": start-up went no further";
        EXPECT_NE(run->store.endReason.find("Personal.Dat"), std::string::npos) << c.name;
        EXPECT_NE(row_text(io, 9, 16, 50), NEW_START_LINE_1) << c.name;
        io.keys.items().clear();
    }
}

TEST_F(StartupTest, LeftoversOfAnInterruptedSaveAreSwept) {
    io.disk.put("Personal.Dat", "");
    // The temporary name is the reminder file's own with a dot before it and a suffix after it.
    // The unrelated notes.txt must survive the sweep.
    io.disk.put(".Personal.Dat.memora-tmp", " 35131 \r\n");
    io.disk.put("notes.txt", "mine");
    io.keys.press("Esc");
    start();
    EXPECT_FALSE(io.disk.has(".Personal.Dat.memora-tmp"));
    EXPECT_EQ(io.disk.get("notes.txt"), "mine");
}

TEST_F(StartupTest, StartUpSetsTodayLoadsTheRemindersAndReadsTheConfiguration) {
    io.clock.set(TEST_DAY, 8 * 3600);
    const double today = THU_7_MAR_96;
    Reminder rem;
    rem.date = today;
    // Times are fractions of a day: 600 of 1440 minutes is 10:00. With 15 minutes' warning that
    // falls due at 9:45, still ahead of the 8:00 clock.
    rem.timeFraction = 600.0f / 1440.0f;
    rem.timeText = "10:00";
    rem.warnMinutes = 15;
    rem.kind = "OT";
    rem.status = "ON";
    rem.note1 = "Dentist";
    r.table[1] = rem;
    io.disk.put("Personal.Dat", format_reminder_file(r.table, 1));
    io.disk.put("MEMORA.CFG", " 14 \r\n 4 \r\n 15 \r\n 1 \r\n 15 \r\n 0 \r\n 24 \r\n 1 \r\n");
    // Slot 1 served only to format the file. It is blanked so that the note found after the start
    // must have been read from disk.
    r.table[1] = Reminder{};
    io.keys.press("Esc");
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(r.TODAY, today);
    EXPECT_EQ(r.RECCOUNT, 1);
    EXPECT_EQ(r.table[1].note1, "Dentist");
    // The alarm list holds table slots, which count from 1.
    EXPECT_EQ(r.ALARMLIST, std::vector<int>{1});
    EXPECT_EQ(r.cfg, (Config{14, 4, 15, 1, 15, 0, 24, 1}));
}

}  // namespace
}  // namespace memora
