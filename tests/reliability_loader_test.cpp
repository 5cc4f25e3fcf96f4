// Loader faults and the writer's guard on the nine-line record: a reminder file that is
// missing, a directory, ends inside a record, holds a bad number line or more than 600
// records is refused with its number, the old table is kept and nothing is saved over
// it; at start-up the program ends with the number and the file untouched. An eleven-
// number configuration gives the defaults. No text can break a record when written.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/run.h"
#include "core/startup.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/files.h"
#include "platform/script/script_platform.h"

namespace memora {
namespace {

using platform::script::ScriptExhausted;
using platform::script::ScriptPlatform;

std::string record(const std::string& date, const std::string& note) {
    return " " + date + " \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\n" + note + "\r\n\r\n\r\n";
}

std::string many_records(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += record(std::to_string(45000 + i), "r" + std::to_string(i));
    return s;
}

struct Fault {
    const char* name;
    std::string bytes;  // the file's content ("" with directory = true: a folder in its place)
    bool directory;
    int number;
};

const Fault FAULTS[] = {
    {"ends inside a record", " 36527 \r\n 0 \r\n\r\n", false, 62},
    {"a bad number line", record("3652x", "bad"), false, 13},
    {"a bad time line", " 36527 \r\n .3.7 \r\n\r\n 0 \r\nOT\r\nON\r\nx\r\n\r\n\r\n", false, 13},
    {"a warning beyond 16 bits", " 36527 \r\n 0 \r\n\r\n 40000 \r\nOT\r\nON\r\nx\r\n\r\n\r\n",
     false, 6},
    {"601 records", many_records(601), false, 7},
    {"a directory", "", true, 75},
};

void put_fault(ScriptPlatform& io, const Fault& f) {
    if (f.directory) {
        std::filesystem::create_directory(io.files().dir() / "Personal.Dat");
    } else {
        io.disk.put("Personal.Dat", f.bytes);
    }
}

TEST(LoaderFaults, TheStoreReportsTheNumberKeepsTheOldTableAndNeverSavesOverTheFile) {
    for (const Fault& f : FAULTS) {
        SCOPED_TRACE(f.name);
        ScriptPlatform io;
        memora::Run r(io);
        r.RECCOUNT = 2;
        r.table[1].date = 45000;
        r.table[1].note1 = "old one";
        r.table[2].date = 45001;
        r.table[2].note1 = "old two";
        const ReminderTable before = r.table;
        put_fault(io, f);
        try {
            LOADREMS(r);
            ADD_FAILURE() << "the load should fail";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, f.number);
        }
        EXPECT_EQ(r.RECCOUNT, 2);
        EXPECT_TRUE(r.table == before);
        // The redraw's save after the trap, and after the user's next key: the file stays.
        SORTSAVE(r);
        r.store.holdSaves = false;
        SORTSAVE(r);
        if (!f.directory) {
            EXPECT_EQ(io.disk.get("Personal.Dat"), f.bytes);
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(io.files().dir() / "Personal.Dat"));
        }
    }
}

TEST(LoaderFaults, SixHundredRecordsLoad) {
    ScriptPlatform io;
    memora::Run r(io);
    io.disk.put("Personal.Dat", many_records(600));
    LOADREMS(r);
    EXPECT_EQ(r.RECCOUNT, 600);
}

TEST(LoaderFaults, AtStartUpTheProgramEndsWithTheNumberAndTheFileUntouched) {
    for (const Fault& f : FAULTS) {
        SCOPED_TRACE(f.name);
        ScriptPlatform io;
        memora::Run r(io);
        put_fault(io, f);
        int ended = -1;
        try {
            run_memora(r);
        } catch (const EndProgram& e) {
            ended = e.error;
        } catch (const ScriptExhausted&) {
            ended = -2;
        }
        EXPECT_EQ(ended, f.number);
        EXPECT_NE(r.store.endReason.find("Personal.Dat"), std::string::npos);
        if (!f.directory) {
            EXPECT_EQ(io.disk.get("Personal.Dat"), f.bytes);
        }
        EXPECT_FALSE(io.disk.has("MEMORA.CFG"));  // start-up went no further
    }
}

TEST(LoaderFaults, AMissingFileOffersTheNewStartAndCreatesNothingBeforeTheKey) {
    ScriptPlatform io;
    memora::Run r(io);
    EXPECT_THROW(run_memora(r), ScriptExhausted);  // waits in the new-start box
    EXPECT_FALSE(io.disk.has("Personal.Dat"));
}

TEST(LoaderFaults, AnElevenNumberConfigurationIsReplacedByTheDefaults) {
    ScriptPlatform io;
    memora::Run r(io);
    io.disk.put("Memora.CFG",
                " 14 \r\n 4 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n 24 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n");
    CFGSTARTUP(r);
    EXPECT_TRUE(r.cfg == Config{});
    EXPECT_EQ(io.disk.get("MEMORA.CFG"),
              " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n");
}

// Texts the program never types but a table can hold (an edited file, a lone CR in a
// note): the writer keeps every record at nine lines, text items without a comma.
TEST(WriterGuard, NoTextBreaksTheNineLineRecord) {
    auto table = std::make_unique<ReminderTable>();
    Reminder& rem = (*table)[1];
    rem.date = 45000;
    rem.timeText = "9:05A,x\r\ny";
    rem.kind = "OT\rZ";
    rem.status = "ON,TD";
    rem.note1 = "one\rtwo";
    rem.note2 = "three\nfour";
    rem.note3 = "five, \"six\"";
    const std::string bytes = format_reminder_file(*table, 1);
    EXPECT_EQ(bytes,
              " 45001 \r\n 0 \r\n9:05A\r\n 0 \r\nOT\r\nON\r\none\r\nthree\r\nfive, \"six\"\r\n");
    auto back = std::make_unique<ReminderTable>();
    EXPECT_EQ(parse_reminder_file(bytes, *back), 1);
}

// Values a corrupted file or an arithmetic fault could leave: each is written as a number
// the reader takes back, and a second write gives the same bytes.
TEST(WriterGuard, EveryWrittenNumberReadsBackAndWritesTheSame) {
    const double dates[] = {-DBL_MAX, DBL_MAX,  -0.5,      0.25,   1e-300,
                            NAN,      INFINITY, -INFINITY, 45000.5};
    for (double d : dates) {
        SCOPED_TRACE(d);
        auto table = std::make_unique<ReminderTable>();
        (*table)[1].date = d;
        (*table)[1].timeFraction = std::isnan(d) ? NAN : -FLT_MAX;
        const std::string once = format_reminder_file(*table, 1);
        auto back = std::make_unique<ReminderTable>();
        ASSERT_EQ(parse_reminder_file(once, *back), 1);
        EXPECT_EQ(format_reminder_file(*back, 1), once);
    }
}

}  // namespace
}  // namespace memora

namespace memora {
namespace {

// A file's texts keep every byte they hold, control bytes included (a tab or a form feed
// from another editor): read and written again, the file is byte for byte what it was.
TEST(LoaderFaults, ControlBytesInAFilesTextsAreKeptAndSavedBackUnchanged) {
    std::string every;  // every byte a line can hold: all but CR and LF
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') every += static_cast<char>(b);
    const std::string bytes =
        " 45001 \r\n 0 \r\n9:\x07"
        "05A\r\n 0 \r\nO\x1bT\r\nO\tN\r\n\x1b]0;x\x07 t\r\nb\x08s\x1a\x0c\r\n" +
        every + "\r\n";
    auto table = std::make_unique<ReminderTable>();
    ASSERT_EQ(parse_reminder_file(bytes, *table), 1);
    const Reminder& rem = (*table)[1];
    EXPECT_EQ(rem.timeText,
              "9:\x07"
              "05A");
    EXPECT_EQ(rem.kind, "O\x1bT");
    EXPECT_EQ(rem.status, "O\tN");
    EXPECT_EQ(rem.note1, "\x1b]0;x\x07 t");
    EXPECT_EQ(rem.note2, "b\x08s\x1a\x0c");
    EXPECT_EQ(rem.note3, every);
    EXPECT_EQ(format_reminder_file(*table, 1), bytes);
}

}  // namespace
}  // namespace memora
