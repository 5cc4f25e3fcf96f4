// The reminder store: number texts, the reminder file's bytes, load and save, the sort
// and compaction, the alarm list, damaged files, the active-file record.
#include "core/store.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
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
using testing::attr_at;
using testing::attr_of;
using testing::remind;
using testing::row_text;
using testing::TEST_DAY;

// Time of day as a single-precision fraction of a day, the same division the reminder builder
// uses, so the texts below start from the value a record really holds. 90 minutes give exactly
// 0.0625; 605 give roughly 0.4201389.
float minutes(int m) { return static_cast<float>(m) / 1440.0f; }

// A run on the script backend with Personal.Dat active and TODAY = 36000.
struct StoreTest : ::testing::Test {
    // Declaration order matters: the run is built on io and r refers to the run, so io must come
    // first and r last.
    ScriptPlatform io;
    std::unique_ptr<memora::Run> run = std::make_unique<memora::Run>(io);
    memora::Run& r = *run;
    StoreTest() { r.TODAY = 36000; }
    // Slots count from 1, so the count is raised before each store and slot 0 is left alone. Slots
    // above the new RECCOUNT keep whatever they held; a test that looks there must set them
    // itself.
    void fill(std::initializer_list<Reminder> rems) {
        r.RECCOUNT = 0;
        for (const Reminder& rem : rems) r.table[++r.RECCOUNT] = rem;
    }
};

// ---- number texts ---------------------------------------------------------------------------

TEST(NumberText, MatchesTheFilesTextFormByteForByte) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // A blank stands in the sign's place unless a minus takes it, and one blank always follows.
    // The exponent form appears when plain notation needs more digits than allowed: 30 minutes
    // would be .02083333, eight places against seven, so it becomes 2.083333E-2. Rounding comes
    // first, which is why 9.9999999 at seven digits is 10.
    const Case cases[] = {
        {36527, 15, " 36527 "},
        {36528, 15, " 36528 "},
        {1, 15, " 1 "},
        {0, 7, " 0 "},
        {-30, 7, "-30 "},
        {0.375, 7, " .375 "},
        {-0.5, 7, "-.5 "},
        {2.5, 7, " 2.5 "},
        {minutes(90), 7, " .0625 "},
        {minutes(605), 7, " .4201389 "},
        {minutes(30), 7, " 2.083333E-2 "},
        // Plain notation needs five digits here, within seven: no exponent.
        {minutes(9), 7, " .00625 "},
        // The digits come from the single-precision value.
        {minutes(1), 7, " 6.944445E-4 "},
        {minutes(12), 7, " 8.333334E-3 "},
        {1234567, 7, " 1234567 "},
        {1000000, 7, " 1000000 "},
        {12345678, 7, " 1.234568E+7 "},
        {10000000, 7, " 1E+7 "},
        {9.9999999, 7, " 10 "},
        {1e20, 15, " 1E+20 "},
        {1015, 7, " 1015 "},
        {-32768, 7, "-32768 "},
        {999999999999999, 15, " 999999999999999 "},
        {1e15, 15, " 1E+15 "},
        {80000.5, 15, " 80000.5 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value, c.digits), c.text) << c.value << " at " << c.digits;
    }
}

TEST(NumberText, EveryMinuteOfTheDayReadsBackToTheSameMinute) {
    for (int m = 0; m < 1440; ++m) {
        const std::string text = number_text(minutes(m), 7);
        auto back = parse_number(text);
        ASSERT_TRUE(back) << text;
        // Seven digits need not restore the identical single value, so the minute is compared
        // after rounding: .4201389 * 1440 is about 605.00002, which gives 605.
        EXPECT_EQ(std::lround(static_cast<float>(*back) * 1440.0), m) << text;
        EXPECT_EQ(text.front(), ' ');
        EXPECT_EQ(text.back(), ' ');
        // Midnight passes too: its text is " 0 ", whose third character is a blank and not a
        // point.
        EXPECT_NE(text.substr(0, 3), " 0.") << "no zero before the point";
    }
}

TEST(ParseNumber, TakesAnyDecimalFormWithBlanksAroundAndNothingElse) {
    // Besides plain decimals these cover a leading plus, D as the exponent letter, a point with no
    // digits after it, and tabs as blanks.
    const std::pair<const char*, double> good[] = {
        {" 36527 ", 36527}, {".375", 0.375}, {"-30 ", -30}, {" 2.083333E-2 ", 0.02083333},
        {"+5", 5},          {"1D3", 1000},   {"7.", 7},     {"\t12\t", 12},
    };
    for (const auto& [text, value] : good) {
        auto v = parse_number(text);
        ASSERT_TRUE(v) << text;
        EXPECT_DOUBLE_EQ(*v, value) << text;
    }
    // The whole text must be one number: a blank between digits, a second point or sign, a comma,
    // or an exponent without digits refuses it. 1e999 is well formed but exceeds the range of a
    // double.
    for (const char* bad : {"", "  ", "abc", "1.2.3", "5e", "12 34", "1e999", "--1", ".", "1,2"}) {
        EXPECT_FALSE(parse_number(bad)) << bad;
    }
}

// A half goes to the even neighbour, so 2.5 drops to 2 while 3.5 rises to 4; rounding halves
// upward would give 3 for the first.
TEST(IntegerLine, RoundsHalvesToEvenAndRefusesWhatAShortCannotHold) {
    EXPECT_EQ(integer_line(" 2.5 "), 2);
    EXPECT_EQ(integer_line(" 3.5 "), 4);
    EXPECT_EQ(integer_line("-30 "), -30);
    // Each value lies one step outside the 16-bit range of -32768 to 32767.
    for (const char* bad : {" 32768 ", "-32769 "}) {
        try {
            integer_line(bad);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // test, so the other value is still tried.
            ADD_FAILURE() << bad;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, 6);
        }
    }
}

// ---- the reminder file's bytes --------------------------------------------------------------

TEST_F(StoreTest, FileHoldsNineCrLfLinesPerRecordAndNothingAfter) {
    // The file holds the date plus one, so 36526 is written as 36527. 30 / 1440 becomes
    // 2.083333E-2, and the time text, kind, status and notes follow unquoted.
    fill({remind(36526).at(30, "12:30A").warn(-30).note("Dentist *", "Bring card", "Room 4")});
    r.table[2] = Reminder{};
    r.RECCOUNT = 2;
    EXPECT_EQ(format_reminder_file(r.table, r.RECCOUNT),
              " 36527 \r\n 2.083333E-2 \r\n12:30A\r\n-30 \r\nOT\r\nON\r\n"
              "Dentist *\r\nBring card\r\nRoom 4\r\n"
              // A blank slot keeps its form; its date is stored as 1.
              " 1 \r\n 0 \r\n\r\n 0 \r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(format_reminder_file(r.table, 0), "");
}

TEST_F(StoreTest, SaveLoadSaveGivesTheSameBytesAndTheSameSlots) {
    // The notes carry commas and both kinds of quotes, which would be cut or altered if they were
    // read as comma-separated items.
    fill({remind(36000).note("Untimed"),
          remind(36000)
              .at(545, "9:05A")
              .warn(15)
              .note("He said \"no, not now\", twice *", "a, b, \"c\"", "'quoted', \"double\""),
          remind(36001).at(1, "00:01").warn(1015).note("Past copy")});
    r.table[3].kind = "SU";
    r.table[3].status = "TD";
    const Reminder before[] = {r.table[1], r.table[2], r.table[3]};
    SAVEREMS(r);
    const std::string first = io.disk.get("Personal.Dat");
    // The table is emptied and the count set to a wrong value, so what is found after the load can
    // only have come from the file.
    r.table = ReminderTable{};
    r.RECCOUNT = 99;
    LOADREMS(r);
    ASSERT_EQ(r.RECCOUNT, 3);
    for (int i = 0; i < 3; ++i) {
        const Reminder& got = r.table[i + 1];
        EXPECT_EQ(got.date, before[i].date);
        // Compare the minute: a load may move the single value by an ulp.
        EXPECT_EQ(std::lround(got.timeFraction * 1440.0),
                  std::lround(before[i].timeFraction * 1440.0));
        EXPECT_EQ(got.timeText, before[i].timeText);
        EXPECT_EQ(got.warnMinutes, before[i].warnMinutes);
        EXPECT_EQ(got.kind, before[i].kind);
        EXPECT_EQ(got.status, before[i].status);
        EXPECT_EQ(got.note1, before[i].note1);
        EXPECT_EQ(got.note2, before[i].note2);
        EXPECT_EQ(got.note3, before[i].note3);
    }
    // Formatting the loaded slots again must give the first bytes, so a tiny shift in a time value
    // may not show in its seven-digit text.
    EXPECT_EQ(format_reminder_file(r.table, r.RECCOUNT), first);
}

// The time text, kind and status end at a comma and the rest of their line is dropped, while the
// three notes keep commas and quotes, even at either end.
TEST_F(StoreTest, TextItemsStopAtTheFirstCommaAndNotesAreReadWhole) {
    io.disk.put("Personal.Dat",
                " 36001 \r\n .375 \r\n9:00A,junk\r\n 5 \r\nOT,YR\r\nON,x\r\n"
                "a, \"b\", c\r\n,lead\r\ntrail,\r\n");
    LOADREMS(r);
    ASSERT_EQ(r.RECCOUNT, 1);
    EXPECT_EQ(r.table[1].date, 36000);
    EXPECT_EQ(r.table[1].timeText, "9:00A");
    EXPECT_EQ(r.table[1].kind, "OT");
    EXPECT_EQ(r.table[1].status, "ON");
    EXPECT_EQ(r.table[1].note1, "a, \"b\", c");
    EXPECT_EQ(r.table[1].note2, ",lead");
    EXPECT_EQ(r.table[1].note3, "trail,");
}

TEST_F(StoreTest, LineEndsOfOtherEditorsAreRead) {
    // Nine lines with bare LF ends; the last two are empty notes, so the record closes with three
    // line ends in a row.
    const std::string record = " 36001 \n .375 \n9:00A\n 5 \nOT\nON\nnote\n\n\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The second case swaps the final LF for an x, which makes the third note a last line with
    // text but no line end. It still counts as the ninth line. The last two cases add an empty
    // line or a 0x1A byte after a complete record, and neither may start another record.
    const Case cases[] = {
        {"LF only", record},
        {"LF only, no last line end", record.substr(0, record.size() - 1) + "x"},
        {"an empty line after the last record", record + "\r\n"},
        {"a DOS end-of-file mark", record + "\x1a"},
    };
    for (const Case& c : cases) {
        io.disk.put("Personal.Dat", c.bytes);
        // Zeroed so that the count of 1 is the work of this case's load and not left from the case
        // before.
        r.RECCOUNT = 0;
        LOADREMS(r);
        EXPECT_EQ(r.RECCOUNT, 1) << c.name;
        EXPECT_EQ(r.table[1].note1, "note") << c.name;
        EXPECT_EQ(r.table[1].note2, "") << c.name;
    }
    // What is written again has CR LF everywhere.
    io.disk.put("Personal.Dat", record);
    LOADREMS(r);
    r.table[1].note1 = "changed";
    SAVEREMS(r);
    const std::string saved = io.disk.get("Personal.Dat");
    EXPECT_EQ(saved, " 36001 \r\n .375 \r\n9:00A\r\n 5 \r\nOT\r\nON\r\nchanged\r\n\r\n\r\n");
}

// ---- damaged files --------------------------------------------------------------------------

std::string records(int n) {
    // Builds n identical untimed records dated 36000, stored as 36001, nine lines each; n = 0
    // gives an empty text.
    std::string out;
    for (int i = 0; i < n; ++i) out += " 36001 \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\nn\r\n\r\n\r\n";
    return out;
}

TEST_F(StoreTest, ADamagedFileIsReportedAndNeitherTheTableNorTheFileChanges) {
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    };
    // The error tells the kind of damage: 62 when the text ends inside a record, 13 when a number
    // line holds no number, 6 when a number exceeds a short, 7 when there are more than 600
    // records. In the second case the final CR LF is cut, so the empty ninth line no longer exists
    // and the record has eight. An empty line is harmless after the last record, but with data
    // behind it it is read as a date and gives 13.
    const Case cases[] = {
        {"ends inside a record", records(2) + " 36001 \r\n 0 \r\n\r\n", 62},
        {"ends after its last note but one", records(1).substr(0, records(1).size() - 2), 62},
        {"a bad number line",
         records(1) + " 36001 \r\n 0 \r\n\r\n five \r\nOT\r\nON\r\nn\r\n\r\n\r\n", 13},
        {"an empty first line with more after it", "\r\n" + records(1), 13},
        {"a warning too large", " 36001 \r\n 0 \r\n\r\n 99999 \r\nOT\r\nON\r\nn\r\n\r\n\r\n", 6},
        {"over 600 records", records(601), 7},
    };
    for (const Case& c : cases) {
        fill({remind(35000).note("kept"), remind(35001).note("kept too")});
        // The case before leaves its failure flags set, and a held store would skip this load
        // without throwing. The state therefore starts fresh each time.
        r.store = StoreState{};
        io.disk.put("Personal.Dat", c.bytes);
        try {
            LOADREMS(r);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, c.error) << c.name;
        }
        // The two reminders from before the load must survive whole, even when, as in the first
        // case, complete records precede the damage.
        EXPECT_EQ(r.RECCOUNT, 2) << c.name;
        EXPECT_EQ(r.table[1].note1, "kept") << c.name;
        EXPECT_EQ(r.table[2].date, 35001) << c.name;
        EXPECT_TRUE(r.store.loadFailed) << c.name;
        // Nothing is saved over it, by the redraw's sort-and-save or anything else.
        r.store.holdSaves = false;  // even after the user's next key
        SORTSAVE(r);
        SAVEREMS(r);
        EXPECT_EQ(io.disk.get("Personal.Dat"), c.bytes) << c.name;
    }
}

TEST_F(StoreTest, SixHundredRecordsLoad) {
    // Exactly the limit: 601 records give error 7 in the test above.
    io.disk.put("Personal.Dat", records(600));
    LOADREMS(r);
    EXPECT_EQ(r.RECCOUNT, 600);
}

TEST_F(StoreTest, AFailedLoadIsNotRetriedBeforeTheUsersNextActionAndClearsOnSuccess) {
    // One whole record and then only the date line of a second, so the load fails at the end of
    // the text.
    io.disk.put("Personal.Dat", records(1) + " 1 \r\n");
    EXPECT_THROW(LOADREMS(r), RuntimeError);
    // The general trap's redraw loads again: it must reach the main screen, not fail again.
    EXPECT_NO_THROW(LOADREMS(r));
    r.store.holdSaves = false;  // the user's next key
    EXPECT_THROW(LOADREMS(r), RuntimeError);
    io.disk.put("Personal.Dat", records(1));
    // The hold from the second failure must be lifted first, or this load would return quietly
    // without reading the repaired file.
    r.store.holdSaves = false;
    LOADREMS(r);
    EXPECT_FALSE(r.store.loadFailed);
    EXPECT_EQ(r.RECCOUNT, 1);
}

TEST_F(StoreTest, AFailedSaveHoldsFurtherSavesUntilTheUserActs) {
    // A directory where the file should be: the replace cannot rename over it.
    std::filesystem::create_directory(io.disk.dir() / "Personal.Dat");
    fill({remind(36000).note("x")});
    try {
        SAVEREMS(r);
        ADD_FAILURE() << "the save did not fail";
    } catch (const RuntimeError& e) {
        // Only a nonzero number is required, because the test does not depend on which error the
        // failed replace maps to.
        EXPECT_NE(e.number, 0);
    }
    EXPECT_TRUE(r.store.holdSaves);
    EXPECT_NO_THROW(SORTSAVE(r));  // the redraw after the error box
    r.store.holdSaves = false;
    // With the hold lifted the save is tried again, and it fails again because the directory is
    // still in the way.
    EXPECT_THROW(SAVEREMS(r), RuntimeError);
}

// ---- sort and compaction --------------------------------------------------------------------

TEST_F(StoreTest, SortOrdersByDateAndTimeKeepingEqualKeysInOrder) {
    // 8:05 comes before 8:00 here: in single precision the two keys would tie.
    fill({remind(36001).note("next day"), remind(36000).at(485, "8:05A").note("five past"),
          remind(36000).at(480, "8:00A").note("eight"),
          remind(36000).at(1, "0:01A").note("one past midnight"),
          remind(36000).at(480, "8:00A").note("eight, second"), remind(36000).note("untimed"),
          remind(36000).at(480, "8:00A").note("eight, third")});
    // The untimed reminder has time fraction 0 and so precedes 0:01 on the same day. The three at
    // 8:00 share one key and must keep the order they were entered in, which calls for a stable
    // sort.
    SORTSAVE(r);
    const char* expected[] = {"untimed",      "one past midnight", "eight",   "eight, second",
                              "eight, third", "five past",         "next day"};
    ASSERT_EQ(r.RECCOUNT, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r.table[i + 1].note1, expected[i]) << "slot " << i + 1;
    // SORTSAVE also writes the file, so the bytes on disk must match the sorted table.
    EXPECT_EQ(io.disk.get("Personal.Dat"), format_reminder_file(r.table, 7));
}

TEST_F(StoreTest, CompactionSqueezesOutBlanksButNeverBelowOneSlot) {
    // A date below 1 marks a blank slot, so both 0 and 0.5 are squeezed out and four slots become
    // two.
    fill({remind(36002).note("b"), remind(0).note("erased"), remind(36001).note("a"),
          remind(0.5).note("below one")});
    SORTSAVE(r);
    ASSERT_EQ(r.RECCOUNT, 2);
    EXPECT_EQ(r.table[1].note1, "a");
    EXPECT_EQ(r.table[2].note1, "b");
    EXPECT_EQ(r.table[3], Reminder{}) << "nothing old lingers above RECCOUNT";

    // Erasing the last reminder leaves one blank record in the file.
    r.table[1].date = 0;
    r.table[2].date = 0;
    SORTSAVE(r);
    EXPECT_EQ(r.RECCOUNT, 1);
    EXPECT_EQ(io.disk.get("Personal.Dat").substr(0, 5), " 1 \r\n");

    // A brand-new empty file stays empty.
    r.RECCOUNT = 0;
    SORTSAVE(r);
    EXPECT_EQ(r.RECCOUNT, 0);
    EXPECT_EQ(io.disk.get("Personal.Dat"), "");
}

TEST_F(StoreTest, ClearedSlotKeepsNoTextAtAll) {
    fill({remind(36000).at(545, "9:05A").warn(15).note("note *", "secret two", "secret three")});
    // Clearing resets the slot but leaves RECCOUNT at 1, so the save below still writes one blank
    // record with none of the old text in it.
    CLRSLOT(r, 1);
    EXPECT_EQ(r.table[1], Reminder{});
    SAVEREMS(r);
    EXPECT_EQ(io.disk.get("Personal.Dat"), " 1 \r\n 0 \r\n\r\n 0 \r\n\r\n\r\n\r\n\r\n\r\n");
}

// ---- the alarm list --------------------------------------------------------------------------

TEST_F(StoreTest, AlarmListHoldsTodaysRemindersWithATimeAndAWarning) {
    fill({remind(36000).at(600, "10:00A").warn(15).note("alarm"),                 // 1 in
          remind(36000).warn(15).note("no time"),                                 // 2 out
          remind(36000).at(660, "11:00A").note("no warning"),                     // 3 out
          remind(36001).at(600, "10:00A").warn(15).note("tomorrow"),              // 4 out
          remind(36000).at(720, "12:00P").warn(5).note("temporarily deleted")});  // 5 in
    r.table[5].status = "TD";
    SAVEREMS(r);
    LOADREMS(r);
    // The list holds table slot numbers, checked after a save and a load. Slot 5 belongs to it
    // although its status is TD; the date must equal TODAY, and both a time and a warning must be
    // present.
    EXPECT_EQ(r.ALARMLIST, (std::vector<int>{1, 5}));
}

// ---- the active-file record -----------------------------------------------------------------

TEST_F(StoreTest, ActiveFileComesFromTheIndexAndNeverFromTheNameInTheFile) {
    struct Case {
        const char* bytes;  // nullptr: no file
        int index;
    };
    // Only the second line decides. The path in the fourth case is ignored and index 2 picks the
    // name from REMINDER_FILES; an index that is out of range, not a number or absent falls back
    // to 0.
    const Case cases[] = {
        {nullptr, 0},
        {"Business.Dat\r\n 1 \r\n", 1},
        {" Demo.Dat\n 3 \n", 3},
        {"../../etc/passwd\r\n 2 \r\n", 2},
        {"Business.Dat\r\n 7 \r\n", 0},
        {"Business.Dat\r\n-1 \r\n", 0},
        {"Business.Dat\r\n one \r\n", 0},
        {"Business.Dat\r\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        io.disk.remove("ActFile.Dat");
        if (c.bytes) io.disk.put("ActFile.Dat", c.bytes);
        // Starts from values no file entry has, so a READACTFILE that left a field untouched would
        // be noticed.
        r.active = ActiveFile{"x", "y", 9};
        READACTFILE(r);
        EXPECT_EQ(r.active.index, c.index) << (c.bytes ? c.bytes : "missing");
        EXPECT_EQ(r.active.name, REMINDER_FILES[c.index].name);
        EXPECT_EQ(r.active.title, REMINDER_FILES[c.index].title);
        EXPECT_EQ(io.disk.has("ActFile.Dat"), c.bytes != nullptr) << "never written by reading";
    }
}

TEST_F(StoreTest, ActiveFileRecordIsTwoCrLfLines) {
    // The record keeps the name and the index but no title; the title read back below is looked up
    // by the index.
    WRITEACTFILE(r, "Misc.Dat", 2);
    EXPECT_EQ(io.disk.get("ActFile.Dat"), "Misc.Dat\r\n 2 \r\n");
    READACTFILE(r);
    EXPECT_EQ(r.active.name, "Misc.Dat");
    EXPECT_EQ(r.active.title, "Miscellaneous");
}

// ---- Clear Data Base ------------------------------------------------------------------------

struct PurgeTest : StoreTest {
    std::string before;
    // StoreTest's constructor has already run, so the run is ready here. The saved bytes are kept
    // as the reference for a purge that is abandoned.
    PurgeTest() {
        fill({remind(36000).at(600, "10:00A").warn(15).note("one *", "two", "three"),
              remind(36001).note("other")});
        SAVEREMS(r);
        before = io.disk.get("Personal.Dat");
    }
};

TEST_F(PurgeTest, BoxShowsItsWarningAndARunningClock) {
    io.clock.set(TEST_DAY, 8 * 3600 + 59 * 60 + 58);  // 08:59:58
    // The idle time carries the clock from 08:59:58 past the hour before the screen is captured,
    // so 09:00:00 shows only if the box keeps redrawing its clock while it waits. Esc then ends
    // the box.
    io.keys.idle(2.5).snap("waiting").press("Esc");
    // PURGEALL leaves by throwing RedrawMain, whether the purge was abandoned or carried out.
    EXPECT_THROW(PURGEALL(r), RedrawMain);
    const auto* shot = io.snapshot("waiting");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(row_text(shot->cells, 7, 16, 50),
              "    WARNING!   WARNING!   WARNING!   WARNING!     ");
    EXPECT_EQ(row_text(shot->cells, 9, 16, 50),
              "  All MEMORA Files will be lost if you continue!  ");
    EXPECT_EQ(row_text(shot->cells, 11, 16, 50),
              "    Press ALT(C) to Continue or <Esc> to Abort    ");
    EXPECT_EQ(attr_at(shot->cells, 9, 16), attr_of(15, 4));
    EXPECT_EQ(row_text(shot->cells, 4, 11, 22), "- Purge All Reminders-");
    EXPECT_EQ(attr_at(shot->cells, 4, 11), attr_of(10, 0));
    EXPECT_EQ(row_text(shot->cells, 1, 52, 8), "09:00:00");
    EXPECT_EQ(attr_at(shot->cells, 1, 52), attr_of(14, 4));
}

TEST_F(PurgeTest, EscAndEveryKeyButAltCLeaveEveryRecordInPlace) {
    // Plain c and C are among the refused keys: only the Alt combination confirms.
    io.keys.press("c C Enter Space Alt-X Alt-M Down").type("y").press("Esc");
    EXPECT_THROW(PURGEALL(r), RedrawMain);
    EXPECT_TRUE(io.keys.empty()) << "the box read every key up to Esc";
    EXPECT_EQ(io.disk.get("Personal.Dat"), before);
    EXPECT_EQ(r.RECCOUNT, 2);
    EXPECT_EQ(r.table[1].note1, "one *");
}

TEST_F(PurgeTest, AltCBlanksEveryRecordAndLeavesAHiddenPlaceholderFirst) {
    // This flag stops ordinary saves, so the purge has to get past it to write the blanked file,
    // and it must be down again afterwards.
    r.store.loadFailed = true;  // a file that failed to load may still be cleared on purpose
    io.disk.put("Business.Dat", "untouched");
    io.keys.press("Enter Alt-C");
    EXPECT_THROW(PURGEALL(r), RedrawMain);
    const std::string blank = " 1 \r\n 0 \r\n\r\n 0 \r\n\r\n\r\n\r\n\r\n\r\n";
    // Two records go in and two come out. The first is a blank with a warning of 1 and status TD,
    // the second a plain blank.
    EXPECT_EQ(io.disk.get("Personal.Dat"),
              " 1 \r\n 0 \r\n\r\n 1 \r\n\r\nTD\r\n\r\n\r\n\r\n" + blank);
    EXPECT_EQ(r.RECCOUNT, 2);
    EXPECT_FALSE(r.store.loadFailed);
    EXPECT_EQ(io.disk.get("Business.Dat"), "untouched");
}

}  // namespace
}  // namespace memora
