// The Reconfigure screens on the script backend: texts and colours of each screen, the
// colour cycles, the way between the screens, and what Esc and End do with the file.
#include "core/reconfig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/run.h"
#include "model/reminder.h"
#include "platform/errors.h"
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
using testing::char_at;
using testing::remind;
using testing::row_text;
using testing::THU_7_MAR_96;

// The panel texts are 57 characters long and fill columns 12 to 68, so each one fully covers the
// text that stood on its row before.
const std::string ESC_END = "   Press <Esc> to Abort or <End> to Save Configuration.  ";
const std::string NEXT = "         Press <Enter> for Next Configuration            ";
const std::string BLANKS(57, ' ');

// The keys that lead from screen 1 to screen n.
std::string to_screen(int n) {
    // Enter leads on by one screen, so screen n takes n - 1 of them and screen 1 gives an empty
    // string. The blank after each Enter lets a test append its next key directly: to_screen(3) +
    // "Down" is "Enter Enter Down".
    std::string keys;
    for (int i = 1; i < n; ++i) keys += "Enter ";
    return keys;
}

// Redraw stands for leaving the screens by End or Esc. ScriptOut means the keys ran out while a
// screen was still waiting, which leaves that screen in io to be looked at.
enum class Ended { Redraw, ScriptOut };

struct Reconfig : ::testing::Test {
    ScriptPlatform io;
    // The qualifier is needed because the gtest base class has a member function named Run, which
    // would hide the type inside this struct. The object is built on io, so io has to come first.
    memora::Run r{io};

    Ended run(const std::string& keys) {
        // The keys are queued before the call because RECONFIG reads them while it runs. A second
        // call on the same fixture starts at screen 1 again but keeps the configuration of the
        // first.
        io.keys.press(keys);
        try {
            RECONFIG(r);
        } catch (const RedrawMain&) {
            return Ended::Redraw;
        } catch (const ScriptExhausted&) {
        }
        return Ended::ScriptOut;
    }
    std::string cfg_file() { return io.disk.get("MEMORA.CFG"); }
};

// ---- the screens ------------------------------------------------------------------------

struct ScreenCase {
    int screen;
    std::string title;
    std::vector<std::pair<int, std::string>> rows;  // text from column 12
};

TEST_F(Reconfig, EveryScreenShowsItsTitleTextsAndColours) {
    // Row 15 carries a different text on each of the six screens, which lets other tests tell the
    // screens apart by that row alone.
    const std::vector<ScreenCase> cases = {
        {1,
         "- Screen Configuration-",
         {{15, "  Press <Down Arrow> to Change Border Background Colors  "},
          {17, "    or <Right Arrow> to Change Border Foreground Colors  "},
          {19, NEXT}}},
        {2,
         "- Screen Configuration-",
         {{15, "            Do You Prefer the Moving Border?             "},
          {17, std::string(12, ' ') + " Please Choose- <Y/N>- " + std::string(22, ' ')},
          {19, NEXT}}},
        {3,
         "- Screen Configuration-",
         {{15, "  Press <Down Arrow> to Change Data Screen Background or "},
          {17, "  <Right Arrow> to Change Data Screen Foreground Colors  "},
          {19, NEXT}}},
        {4,
         "- Screen Configuration-",
         {{15, "         Press <Down Arrow> to Change Data Colors        "},
          {17, NEXT},
          {19, BLANKS}}},
        {5,
         "- Time Format-",
         {{15, "     If You Prefer the 12 Hour Time Format Press <1>     "},
          {17, "      Else If You Prefer the 24 Hour Format Press <2>    "},
          {19, NEXT}}},
        {6,
         "- Date Format-",
         {{14, "  This section lets you select the European Date Format  "},
          {15, " If the computer date command does not print the date in "},
          {16, "  European format you must add a 'Country' statement to  "},
          {17, "      your CONFIG.SYS file! - See your DOS manual.       "},
          {18, "       Press <U> for USA Date Format (Mo,Dy,Yr)          "},
          {19, "     or Press <E> for European Format (Dy,Mo,Yr)         "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen));
        // These locals hide the fixture's io and r, so each case starts from a blank screen, an
        // empty script and the default configuration.
        ScriptPlatform io;
        memora::Run r{io};
        io.keys.press(to_screen(c.screen));
        // Running out of keys is the expected end here: the exception comes while the wanted
        // screen waits for input, with its texts complete.
        EXPECT_THROW(RECONFIG(r), ScriptExhausted);
        // The frame lies round the inside rows 14..20, columns 10..70.
        EXPECT_EQ(char_at(io, 13, 9), 201);
        EXPECT_EQ(char_at(io, 21, 71), 188);
        // The title sits in the top frame row between two brackets, hence the 2 added to its
        // length: the 23 characters of the screen configuration title are read as 25 from column
        // 10.
        EXPECT_EQ(row_text(io, 13, 10, int(c.title.size()) + 2), "[" + c.title + "]");
        EXPECT_EQ(attr_at(io, 13, 11), attr_of(10, 0));
        EXPECT_EQ(attr_at(io, 13, 9), 14);
        // The blank row 19 of screen 4 matters as much as the texts. Screen 3 leaves its line
        // about the next configuration there, and screen 4 shows that line on row 17 instead.
        for (const auto& [row, text] : c.rows) EXPECT_EQ(row_text(io, row, 12, 57), text) << row;
        EXPECT_EQ(attr_at(io, 15, 12), attr_of(15, 4));
        // This row is the same on all six screens and has its own background, 1, where the texts
        // above it use 4.
        EXPECT_EQ(row_text(io, 20, 12, 57), ESC_END);
        EXPECT_EQ(attr_at(io, 20, 12), attr_of(15, 1));
    }
}

TEST_F(Reconfig, TimeFormatKeysSetTheFormatAndSayWhichOne) {
    struct Case {
        int start;
        std::string key;
        int expected;
        std::string text;
    };
    // Each case starts from the other format, so the expected value can only come from the key.
    const std::vector<Case> cases = {
        {24, "1", 12, " 12 Hour Time Mode Has Been Selected "},
        {12, "2", 24, " 24 Hour Time Mode Has Been Selected "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ScriptPlatform io;
        memora::Run r{io};
        r.cfg.TIMEFMT = c.start;
        io.keys.press(to_screen(5) + c.key);
        EXPECT_THROW(RECONFIG(r), ScriptExhausted);
        EXPECT_EQ(r.cfg.TIMEFMT, c.expected);
        // The 37 characters of the message lie over the middle of row 19, on top of the line about
        // the next configuration.
        EXPECT_EQ(row_text(io, 19, 23, 37), c.text);
        EXPECT_EQ(attr_at(io, 19, 23), attr_of(15, 4));
    }
}

TEST_F(Reconfig, DateFormatKeysSetTheOrderAndKeepTheTitle) {
    struct Case {
        int start;
        std::string key;
        int expected;
        std::string text;
    };
    // Both letter cases of each key are tried, each time from the opposite order, so a key that
    // did nothing would fail.
    const std::vector<Case> cases = {
        {1, "U", 0, "         United States Format has been selected          "},
        {1, "u", 0, "         United States Format has been selected          "},
        {0, "E", 1, "          European Format has been selected              "},
        {0, "e", 1, "          European Format has been selected              "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ScriptPlatform io;
        memora::Run r{io};
        r.cfg.DATEFMT = c.start;
        io.keys.press(to_screen(6) + c.key + " Enter x");  // Enter and other keys: no effect
        EXPECT_THROW(RECONFIG(r), ScriptExhausted);
        EXPECT_EQ(r.cfg.DATEFMT, c.expected);
        // The confirmation takes the place of the first explanation line on row 14. It stays
        // readable after Enter and x, so neither key draws the screen anew or leads away from this
        // last screen.
        EXPECT_EQ(row_text(io, 14, 12, 57), c.text);
        // Row 14 is inside the window; the frame and its title on row 13 stay.
        EXPECT_EQ(row_text(io, 13, 10, 16), "[- Date Format-]");
        EXPECT_EQ(row_text(io, 19, 12, 57),
                  "     or Press <E> for European Format (Dy,Mo,Yr)         ");
    }
}

TEST_F(Reconfig, UpGoesBackOneScreenButFromTheDateFormatToTheDataColours) {
    struct Case {
        std::string keys;
        std::string row15;
    };
    // Screens 2 to 5 go back by one. Screen 6 skips the time format on screen 5 and returns to
    // screen 4, so the last two cases expect the same text.
    const std::vector<Case> cases = {
        {to_screen(2) + "Up", "  Press <Down Arrow> to Change Border Background Colors  "},
        {to_screen(3) + "Up", "            Do You Prefer the Moving Border?             "},
        {to_screen(4) + "Up", "  Press <Down Arrow> to Change Data Screen Background or "},
        {to_screen(5) + "Up", "         Press <Down Arrow> to Change Data Colors        "},
        {to_screen(6) + "Up", "         Press <Down Arrow> to Change Data Colors        "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptPlatform io;
        memora::Run r{io};
        io.keys.press(c.keys);
        EXPECT_THROW(RECONFIG(r), ScriptExhausted);
        EXPECT_EQ(row_text(io, 15, 12, 57), c.row15);
    }
}

TEST_F(Reconfig, ScreenOneSetsTheBorderShadesBack) {
    // The three shades start in a rotated order. With no keys queued the script runs out at the
    // first wait, so the order must be put back before screen 1 reads a key.
    r.list.BORDERCHARS = {178, 176, 177};
    run("");
    EXPECT_EQ(r.list.BORDERCHARS, (std::array<std::uint8_t, 3>{176, 177, 178}));
}

// ---- the colour cycles ------------------------------------------------------------------

struct CycleCase {
    const char* what;
    Config start;
    std::string keys;  // from screen 1
    Config expected;
};

// The configuration is passed by value, so the result is a changed copy and the defaults it is
// built from stay as they are. The pointer to member lets one helper serve each int field.
Config with(Config c, int Config::*field, int value) {
    c.*field = value;
    return c;
}
// Foreground first, then background, the order in which the two values are stored. The case names
// in the cycle table go by the background, so "screen 3 to 7" starts from screen(0, 3).
Config screen(int fg, int bg) {
    Config c;
    c.SCREENFG = fg;
    c.SCREENBG = bg;
    return c;
}

// A step of the data screen background also picks the foreground: 0 on the light backgrounds 2, 3
// and 7, and 11 on dark ones such as 0, 4 and 5. Right then moves only within the set that suits
// the background, so a foreground of 0 stays put on 4. "down then right" goes from (0, 3) to (0,
// 7), to (11, 0), and Right makes it (14, 0).
TEST_F(Reconfig, ColourCyclesAndTheirForegroundRules) {
    // The defaults have border colours 11 on 1, screen colours 0 on 3 and data colour 0. A value
    // outside its cycle is left alone by the key instead of being pulled back into it.
    const Config d;
    const std::string s3 = to_screen(3), s4 = to_screen(4);
    // Eight presses bring the background round to where it began. The foreground need not come
    // back with it: (15, 5) ends as (11, 5), because each step sets it anew.
    const std::string eight_downs = "Down Down Down Down Down Down Down Down";
    const std::vector<CycleCase> cases = {
        {"border bg 1 to 4", d, "Down", with(d, &Config::BORDERBG, 4)},
        {"border bg round", d, "Down Down Down Down", d},
        {"border bg 6 to 1", with(d, &Config::BORDERBG, 6), "Down", d},
        {"border bg off cycle", with(d, &Config::BORDERBG, 2), "Down",
         with(d, &Config::BORDERBG, 2)},
        {"border fg 11 to 14", d, "Right", with(d, &Config::BORDERFG, 14)},
        {"border fg 15 to 10", with(d, &Config::BORDERFG, 15), "Right",
         with(d, &Config::BORDERFG, 10)},
        {"border fg off cycle", with(d, &Config::BORDERFG, 12), "Right Right",
         with(d, &Config::BORDERFG, 12)},
        {"screen 3 to 7", screen(0, 3), s3 + "Down", screen(0, 7)},
        {"screen 7 to 0 dark", screen(0, 7), s3 + "Down", screen(11, 0)},
        {"screen 1 to 4", screen(14, 1), s3 + "Down", screen(11, 4)},
        {"screen 6 to 2 light", screen(11, 6), s3 + "Down", screen(0, 2)},
        {"screen eight downs", screen(0, 3), s3 + eight_downs, screen(0, 3)},
        {"screen eight downs dark", screen(15, 5), s3 + eight_downs, screen(11, 5)},
        {"screen bg off cycle", screen(11, 9), s3 + "Down", screen(11, 9)},
        {"light 0 to 1", screen(0, 3), s3 + "Right", screen(1, 3)},
        {"light 1 to 0", screen(1, 7), s3 + "Right", screen(0, 7)},
        {"light, dark fg stays", screen(11, 2), s3 + "Right", screen(11, 2)},
        {"dark 11 to 14", screen(11, 1), s3 + "Right", screen(14, 1)},
        {"dark 15 to 10", screen(15, 0), s3 + "Right", screen(10, 0)},
        {"dark, light fg stays", screen(0, 4), s3 + "Right", screen(0, 4)},
        {"down then right", screen(0, 3), s3 + "Down Down Right", screen(14, 0)},
        {"data 0 to 1", d, s4 + "Down", with(d, &Config::DATAFG, 1)},
        {"data 1 to 10", with(d, &Config::DATAFG, 1), s4 + "Down", with(d, &Config::DATAFG, 10)},
        {"data 15 to 0", with(d, &Config::DATAFG, 15), s4 + "Down", d},
        {"data round", d, s4 + "Down Down Down Down Down Down", d},
        {"data off cycle", with(d, &Config::DATAFG, 7), s4 + "Down", with(d, &Config::DATAFG, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptPlatform io;
        memora::Run r{io};
        r.cfg = c.start;
        // Esc ends the run without saving but keeps the changed values in r.cfg, where they can be
        // compared.
        io.keys.press(c.keys + " Esc");
        EXPECT_THROW(RECONFIG(r), RedrawMain);
        // The whole configuration is compared, so a key that also altered a field of some other
        // screen would fail here.
        EXPECT_EQ(r.cfg, c.expected);
    }
}

TEST_F(Reconfig, PreviewDrawsTheMainScreenInTheNewColoursUnderThePanel) {
    // Sets r.TODAY, which the next line needs to date the reminder one day ahead.
    SETTODAY(r);
    // The table is filled from index 1, so with one reminder RECCOUNT is also the index of the
    // last one.
    r.table[1] = remind(r.TODAY + 1).note("Dentist");
    r.RECCOUNT = 1;
    // Screen 3: the background moves from cyan to light grey, the frame follows.
    run(to_screen(3) + "Down");
    EXPECT_EQ(char_at(io, 2, 2), 201);
    // Foreground 0 on the new background 7. The panel covers rows 13 to 21 only, so the top of the
    // main screen can be checked while the panel is still up.
    EXPECT_EQ(attr_at(io, 2, 2), attr_of(0, 7));
    EXPECT_EQ(row_text(io, 5, 30, 7), "Dentist");
    EXPECT_EQ(row_text(io, 15, 12, 57),
              "  Press <Down Arrow> to Change Data Screen Background or ");
    // Screen 4: the reminder lines take the new data colour.
    io.keys.press(to_screen(4) + "Down");
    // This second run begins at screen 1 but keeps background 7 from the first, which is why the
    // reminder is expected in 1 on 7 and not in 1 on the default 3.
    EXPECT_THROW(RECONFIG(r), ScriptExhausted);
    EXPECT_EQ(r.cfg.DATAFG, 1);
    EXPECT_EQ(row_text(io, 5, 30, 7), "Dentist");
    EXPECT_EQ(attr_at(io, 5, 30), attr_of(1, 7));
    EXPECT_EQ(row_text(io, 15, 12, 57),
              "         Press <Down Arrow> to Change Data Colors        ");
}

TEST_F(Reconfig, OtherKeysOnScreensThreeAndFourPreviewWithoutChanging) {
    run(to_screen(4) + "x");
    // x is no colour key, so the preview appears in the default colours and no value has moved.
    EXPECT_EQ(r.cfg, Config{});
    EXPECT_EQ(char_at(io, 2, 2), 201);  // the main frame was drawn behind the panel
    EXPECT_EQ(attr_at(io, 2, 2), attr_of(0, 3));
}

// ---- the moving border ------------------------------------------------------------------

TEST_F(Reconfig, YesAndNoStartAndStopTheBorderAtOnce) {
    struct Case {
        int start;
        std::string key;
        int expected;
        bool moves;
    };
    // The stored setting starts as the opposite of what the key asks for, so both the value and
    // the movement have to come from the key press.
    for (const Case& c : {Case{0, "Y", 1, true}, Case{0, "y", 1, true}, Case{1, "N", 0, false},
                          Case{1, "n", 0, false}}) {
        SCOPED_TRACE(c.key);
        ScriptPlatform io;
        memora::Run r{io};
        r.cfg.MOVEBORDER = c.start;
        // Each interval holds one top-line step of the yes/no prompt's wait.
        io.keys.press(to_screen(2) + c.key).idle(0.05).snap("a").idle(0.11).snap("b");
        EXPECT_THROW(RECONFIG(r), ScriptExhausted);
        EXPECT_EQ(r.cfg.MOVEBORDER, c.expected);
        // These two are ASSERTs because the snapshots are dereferenced right below.
        ASSERT_NE(io.snapshot("a"), nullptr);
        ASSERT_NE(io.snapshot("b"), nullptr);
        const auto a = row_text(io.snapshot("a")->cells, 1, 1, 20);
        const auto b = row_text(io.snapshot("b")->cells, 1, 1, 20);
        // The cast is needed because plain char may be signed, and 176 would then compare as -80.
        EXPECT_EQ(static_cast<unsigned char>(a[0]), 176);
        // Only the first 20 columns of the top border row are compared. The texts must differ
        // between the two moments after Y and be equal after N.
        EXPECT_EQ(a != b, c.moves);
        // Still on the prompt of screen 2.
        EXPECT_EQ(row_text(io, 17, 24, 23), " Please Choose- <Y/N>- ");
    }
}

TEST_F(Reconfig, OtherKeysAtThePromptWriteItAgain) {
    io.keys.press(to_screen(2) + "x");
    EXPECT_THROW(RECONFIG(r), ScriptExhausted);
    // The prompt stands complete again after the wrong key, and the default setting of 1 is
    // neither toggled nor cleared.
    EXPECT_EQ(row_text(io, 17, 24, 23), " Please Choose- <Y/N>- ");
    EXPECT_EQ(r.cfg, Config{});
}

// ---- End and Esc ------------------------------------------------------------------------

TEST_F(Reconfig, EndOnEveryScreenWritesAllEightValues) {
    struct Case {
        std::string keys;
        std::string file;
    };
    // The file holds one number per line, each between blanks, in this order: border foreground
    // and background, screen foreground and background, data colour, moving border, time format,
    // date format. Two Downs on screen 3 change two of them, the screen pair from 0 and 3 to 11
    // and 0.
    const std::vector<Case> cases = {
        {"Down End", " 11 \r\n 4 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n"},
        {to_screen(2) + "End", " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n"},
        {to_screen(2) + "N End", " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 0 \r\n 12 \r\n 0 \r\n"},
        {to_screen(3) + "Down Down End",
         " 11 \r\n 1 \r\n 11 \r\n 0 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n"},
        {to_screen(4) + "Down End", " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 1 \r\n 1 \r\n 12 \r\n 0 \r\n"},
        {to_screen(5) + "2 End", " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 24 \r\n 0 \r\n"},
        {to_screen(6) + "E End", " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 1 \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptPlatform io;
        memora::Run r{io};
        io.keys.press(c.keys);
        // End leaves by the same exception as Esc, so the file on the disk is what tells the two
        // apart.
        EXPECT_THROW(RECONFIG(r), RedrawMain);
        EXPECT_EQ(io.disk.get("MEMORA.CFG"), c.file);
    }
}

TEST_F(Reconfig, EndWritesEveryValueOfTheRunNotOnlyTheChangedOnes) {
    // None of these eight values equals its default, so a value that was left out or written from
    // the defaults would show. Right moves only the first, from 14 to 15.
    r.cfg = Config{14, 5, 11, 1, 15, 0, 24, 1};
    EXPECT_EQ(run("Right End"), Ended::Redraw);
    EXPECT_EQ(cfg_file(), " 15 \r\n 5 \r\n 11 \r\n 1 \r\n 15 \r\n 0 \r\n 24 \r\n 1 \r\n");
}

TEST_F(Reconfig, EscKeepsTheChangesForTheRunButWritesNothing) {
    const std::string before = " 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n";
    // The file starts with the default values, so had Esc saved anything, the three changed
    // colours would show in it.
    io.disk.put("MEMORA.CFG", before);
    // Changes are made on two different screens before Esc, and both sets survive: border 1 to 4
    // and 11 to 14 on screen 1, screen background 3 to 7 on screen 3.
    EXPECT_EQ(run("Down Right " + to_screen(3) + "Down Esc"), Ended::Redraw);
    EXPECT_EQ(r.cfg.BORDERBG, 4);
    EXPECT_EQ(r.cfg.BORDERFG, 14);
    EXPECT_EQ(r.cfg.SCREENBG, 7);
    EXPECT_EQ(cfg_file(), before);
}

TEST_F(Reconfig, EscWithoutAFileCreatesNone) {
    // The empty disk stays empty, so going through the screens does not create the file with
    // defaults either.
    EXPECT_EQ(run(to_screen(2) + "Esc"), Ended::Redraw);
    EXPECT_FALSE(io.disk.has("MEMORA.CFG"));
}

TEST_F(Reconfig, AFailedWriteIsARunTimeErrorAndTheValuesStay) {
    // A directory in the file's place makes the save fail.
    std::filesystem::create_directory(io.disk.dir() / "MEMORA.CFG");
    io.keys.press("Down End");
    // The failure comes out as a RuntimeError in place of the usual RedrawMain, so a save that did
    // not happen cannot pass for one that did.
    EXPECT_THROW(RECONFIG(r), RuntimeError);
    // The new colour was set when Down was pressed, before the save was tried, and the failed
    // write does not undo it.
    EXPECT_EQ(r.cfg.BORDERBG, 4);
}

TEST_F(Reconfig, TwentyFourHourModeLeavesStoredTimeTextsAlone) {
    const std::string file = "x";  // never read or written by the screens
    io.disk.put("Personal.Dat", file);
    // The time is held twice, as 9 * 60 + 5 = 545 minutes and as a text in 12 hour form. The text
    // is the one that a change of format might be thought to rewrite.
    r.table[1] = remind(THU_7_MAR_96).at(9 * 60 + 5, "9:05A").note("Dentist");
    r.RECCOUNT = 1;
    EXPECT_EQ(run(to_screen(5) + "2 End"), Ended::Redraw);
    EXPECT_EQ(r.cfg.TIMEFMT, 24);
    EXPECT_EQ(r.table[1].timeText, "9:05A");
    // End writes the configuration file alone. The reminder file keeps its contents even though a
    // reminder is loaded in the table.
    EXPECT_EQ(io.disk.get("Personal.Dat"), file);
}

}  // namespace
}  // namespace memora
