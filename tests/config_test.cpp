// The configuration file at start-up: defaults, partial files, the ten-place buffer,
// values no screen can use, the name's case, and a write that fails.
#include "core/config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/run.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/script/script_platform.h"

namespace memora {
namespace {

using platform::script::ScriptPlatform;

// Runs the start-up reading, the defaults and the writing of MEMORA.CFG against a scripted disk,
// comparing both the resulting Config and the exact bytes left in the file. CFGSTARTUP fills the
// Run's configuration from the file, or writes the defaults when the file is absent or unreadable,
// and CFGWRITE saves the current values. The tests separate a file that cannot be read, which is
// replaced whole, from one that reads but holds unusable values, which is left alone.
const std::string DEFAULT_FILE = " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n";

// Builds file text in the layout of DEFAULT_FILE: a leading space where a minus sign would go, the
// number, a space and CR LF. So 14 gives " 14 " and -5 gives "-5 " before the line end.
std::string lines(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += (v < 0 ? "" : " ") + std::to_string(v) + " \r\n";
    return out;
}

// Member order matters: the Run is built from io, and r refers to the object that run owns.
struct ConfigTest : ::testing::Test {
    ScriptPlatform io;
    std::unique_ptr<memora::Run> run = std::make_unique<memora::Run>(io);
    memora::Run& r = *run;

    // The names of the configuration files in the directory, whatever their case.
    std::vector<std::string> cfg_files() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(io.disk.dir())) {
            // Two copies, because the comparison needs upper case while the result must keep the
            // spelling found on disk.
            std::string n = e.path().filename().string(), upper = n;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (upper == "MEMORA.CFG") names.push_back(n);
        }
        return names;
    }
};

TEST_F(ConfigTest, MissingFileIsWrittenWithTheEightDefaults) {
    r.cfg.SCREENBG = 6;  // whatever was there before start-up
    CFGSTARTUP(r);
    EXPECT_EQ(r.cfg, Config{});
    EXPECT_EQ(cfg_files(), std::vector<std::string>{"MEMORA.CFG"});
    EXPECT_EQ(io.disk.get("MEMORA.CFG"), DEFAULT_FILE);
}

// Values missing from a short file take their defaults, and numbers past the eighth are ignored up
// to ten. A decimal such as 14.4 is read as 14, and an extra line end after the last number does
// no harm.
TEST_F(ConfigTest, AFileThatReadsKeepsItsValuesAndIsNotRewritten) {
    struct Case {
        const char* name;
        std::string bytes;
        Config expected;
    };
    Config three;
    three.BORDERFG = 14, three.BORDERBG = 4, three.SCREENFG = 15;
    Config all{15, 6, 1, 7, 1, 0, 24, 1};
    const Case cases[] = {
        {"three lines", lines({14, 4, 15}), three},
        {"eight lines", lines({15, 6, 1, 7, 1, 0, 24, 1}), all},
        {"nine numbers", lines({15, 6, 1, 7, 1, 0, 24, 1, 99}), all},
        {"ten numbers", lines({15, 6, 1, 7, 1, 0, 24, 1, 99, -5}), all},
        {"LF only, an extra line end, decimals", "14.4\n 4 \n15\n 7 \n 1 \n 0 \n 24 \n 1 \n\n",
         Config{14, 4, 15, 7, 1, 0, 24, 1}},
        {"an empty file", "", Config{}},
    };
    // All cases share one Run, so the empty file, coming after cases that set other values, also
    // shows that each start begins from the defaults.
    for (const Case& c : cases) {
        io.disk.put("MEMORA.CFG", c.bytes);
        CFGSTARTUP(r);
        EXPECT_EQ(r.cfg, c.expected) << c.name;
        EXPECT_EQ(io.disk.get("MEMORA.CFG"), c.bytes) << c.name;
    }
}

// Reading is all or nothing: in the last case the valid 15 is dropped along with 99999. An
// eleventh number is one more than the buffer takes, and an empty line between numbers fails
// although one at the end is accepted.
TEST_F(ConfigTest, AFileThatCannotBeReadIsReplacedByTheDefaults) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"eleven numbers", lines({15, 6, 1, 7, 1, 0, 24, 1, 0, 0, 0})},
        {"a bad number", lines({15, 6}) + "blue\r\n" + lines({1, 1, 0, 24, 1})},
        {"an empty line inside", lines({15, 6}) + "\r\n" + lines({1})},
        {"a number too large", lines({15, 99999})},
    };
    for (const Case& c : cases) {
        io.disk.put("MEMORA.CFG", c.bytes);
        CFGSTARTUP(r);
        EXPECT_EQ(r.cfg, Config{}) << c.name << ": what was read is dropped";
        EXPECT_EQ(io.disk.get("MEMORA.CFG"), DEFAULT_FILE) << c.name;
    }
}

// Each value is judged by its own field: 9 and 15 are kept in fourth and fifth place, while 7 in
// sixth place falls back to 1 and 13 in seventh to 12. The file keeps its bytes.
TEST_F(ConfigTest, ValuesNoScreenCanUseTakeTheirDefaultForTheRunOnly) {
    const std::string bytes = lines({40, 16, -1, 9, 15, 7, 13, 2});
    io.disk.put("MEMORA.CFG", bytes);
    CFGSTARTUP(r);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(r.cfg, (Config{11, 1, 0, 9, 15, 1, 12, 0}));
    EXPECT_EQ(io.disk.get("MEMORA.CFG"), bytes);
}

// Two lines are read, yet eight are written back, the missing ones from the defaults and the
// seventh from the changed TIMEFMT.
TEST_F(ConfigTest, TheFileIsFoundAndReplacedWhateverTheCaseOfItsName) {
    io.disk.put("Memora.cfg", lines({14, 4}));
    CFGSTARTUP(r);
    EXPECT_EQ(r.cfg.BORDERFG, 14);
    r.cfg.TIMEFMT = 24;
    CFGWRITE(r);
    // One file, never two of different case.
    EXPECT_EQ(cfg_files(), std::vector<std::string>{"Memora.cfg"});
    EXPECT_EQ(io.disk.get("Memora.cfg"),
              " 14 \r\n 4 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 24 \r\n 0 \r\n");
}

// Two spellings side by side (one copied in from elsewhere): what End saves is what the
// next start reads.
TEST_F(ConfigTest, WithTwoSpellingsOfTheNameTheSavedFileIsTheOneRead) {
    io.disk.put("Memora.CFG", lines({14, 4}));
    io.disk.put("MEMORA.CFG", lines({10, 5}));
    CFGSTARTUP(r);
    // Neither file sets TIMEFMT, so a next start that read the unsaved one would get 12 and differ
    // from r.cfg.
    r.cfg.TIMEFMT = 24;
    CFGWRITE(r);
    memora::Run next(io);
    CFGSTARTUP(next);
    EXPECT_EQ(next.cfg, r.cfg);
}

TEST_F(ConfigTest, DefaultsThatCannotBeWrittenEndTheProgramWithTheErrorNumber) {
    // A directory by that name: it can neither be read nor replaced.
    std::filesystem::create_directory(io.disk.dir() / "MEMORA.CFG");
    try {
        CFGSTARTUP(r);
        // Reached only if CFGSTARTUP returns normally, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE() << "the program went on";
    } catch (const EndProgram& e) {
        EXPECT_NE(e.error, 0);
        EXPECT_NE(r.store.endReason.find("MEMORA.CFG"), std::string::npos) << r.store.endReason;
    }
}

TEST_F(ConfigTest, DefaultsFillTheReadingBuffer) {
    ConfigBuffer buffer;
    buffer.fill(-7);
    r.cfg.DATAFG = 14;
    CFGDEFAULTS(r, buffer);
    EXPECT_EQ(r.cfg, Config{});
    EXPECT_EQ(buffer[1], 11);
    EXPECT_EQ(buffer[7], 12);
    EXPECT_EQ(buffer[8], 0);
}

}  // namespace
}  // namespace memora
