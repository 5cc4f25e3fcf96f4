// The installer's screens and flow on the script backend, with drives mapped to
// temporary directories.
#include "install/installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/exits.h"
#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

namespace fs = std::filesystem;
using memora::EndProgram;
using memora::install::InstallRun;
using memora::platform::Dos;
using memora::platform::script::ScriptExhausted;
using memora::platform::script::ScriptPlatform;
using memora::testing::attr_at;
using memora::testing::attr_of;
using memora::testing::row_text;

namespace {

// Binary mode keeps each CR LF as two bytes for the batch file comparisons. A file that cannot be
// opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any existing content. The temporary stream closes at the end of the statement, so the
// bytes can be read back at once. The parent directory must exist already, as a failed open goes
// unnoticed.
void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A Dos that records the program start instead of running it.
class RecordingDos : public Dos {
  public:
    using Dos::Dos;
    std::vector<fs::path> started;

  protected:
    // Keeps only the directory; the program path is ignored, since the tests ask where MEMORA was
    // started.
    void start_program(const fs::path& dir, const fs::path&) override { started.push_back(dir); }
};

// A distribution folder, a home directory (C:) and a second drive (D:).
struct InstallFixture : ::testing::Test {
    ScriptPlatform io;
    // The paths below derive from io's temporary directory, so io must be declared first, then
    // root, then the folders under it.
    fs::path root = io.disk.dir();
    fs::path dist = root / "dist", home = root / "home", d_drive = root / "d";
    std::unique_ptr<RecordingDos> dos;

    void SetUp() override {
        fs::create_directories(dist);
        fs::create_directories(home);
        fs::create_directories(d_drive);
        write(dist / "memora", "#!/bin/sh\n");
        // Gives the source the execute bit that the first test looks for on the installed copy.
        fs::permissions(dist / "memora", fs::perms::owner_all);
        write(dist / "install", "installer");
        write(dist / "ActFile.Dat", " Personal.Dat\r\n 0 \r\n");
        write(dist / "Demo.Dat", "demo");
        // Only C and D are mapped. A remains a letter the drive question accepts but that leads
        // nowhere, which the unmapped drive test relies on.
        dos = std::make_unique<RecordingDos>(std::map<char, fs::path>{{'C', home}, {'D', d_drive}},
                                             dist);
    }

    // Runs the installer until it ends or the script runs out.
    void run(InstallRun& r) {
        try {
            memora::install::run_installer(r);
        } catch (const ScriptExhausted&) {
            // A script that runs out leaves ended false, so a test can stop at a screen it only
            // wants to look at, while a flow that should finish is caught if it still waits for a
            // key.
            ended = false;
            return;
        } catch (const EndProgram& e) {
            // A plain return leaves end_error at 0; only an EndProgram carries a code here. Both
            // count as ended.
            end_error = e.error;
        }
        ended = true;
    }
    bool ended = false;
    int end_error = 0;
};

const std::string BATCH = "@ECHO OFF\r\nCD C:\\MEMORA\r\nMEMORA.EXE\r\n";

}  // namespace

TEST_F(InstallFixture, AcceptingEveryDefaultInstallsIntoHomeMemora) {
    // The first y accepts drive C, the second accepts C:\MEMORA, and x leaves the completion
    // screen without starting the program.
    io.keys.press("y y").snap("complete").press("x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    for (const char* f : {"memora", "install", "ActFile.Dat", "Demo.Dat"})
        EXPECT_TRUE(fs::exists(home / "MEMORA" / f)) << f;
    EXPECT_EQ(slurp(home / "MEMORA.BAT"), BATCH);
    // The batch file belongs in the root of C alone, neither beside the distribution files nor
    // inside the installed directory.
    EXPECT_FALSE(fs::exists(dist / "MEMORA.BAT"));
    EXPECT_FALSE(fs::exists(home / "MEMORA" / "MEMORA.BAT"));
    EXPECT_EQ(dos->current(), home / "MEMORA");
    EXPECT_TRUE(dos->started.empty());
    EXPECT_EQ((fs::status(home / "MEMORA" / "memora").permissions() & fs::perms::owner_exec),
              fs::perms::owner_exec);
    const auto* s = io.snapshot("complete");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(row_text(s->cells, 7, 22, 37), " Installation of MEMORA is complete! ");
}

TEST_F(InstallFixture, EnterOnTheCompletionScreenStartsMemoraInTheInstalledDirectory) {
    io.keys.press("y y Enter");
    InstallRun r{io, *dos};
    bool released = false;
    // The hook is replaced by a flag, so the test sees that the installer calls it on the path
    // that starts the program.
    r.releaseTerminal = [&] { released = true; };
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(released);
    ASSERT_EQ(dos->started.size(), 1u);
    EXPECT_EQ(dos->started[0], home / "MEMORA");
}

TEST_F(InstallFixture, TitleBlockAndDriveQuestionLayout) {
    // The script ends while the question is still open, so run() returns through ScriptExhausted
    // and ended is not checked.
    io.keys.snap("drive").press("Esc");  // Esc is no answer: the question stays
    InstallRun r{io, *dos};
    run(r);
    const auto* s = io.snapshot("drive");
    ASSERT_NE(s, nullptr);
    // W 64 grows to 65 with the 19-character title: columns 8 to 72, rows 2 to 22.
    EXPECT_EQ(row_text(s->cells, 2, 8, 65), std::string(65, '\xDB'));
    EXPECT_EQ(row_text(s->cells, 2, 7, 1), " ");
    EXPECT_EQ(row_text(s->cells, 3, 8, 3), "\xDB\xDB ");
    EXPECT_EQ(row_text(s->cells, 3, 30, 21), " MEMORA Installation ");
    // The shadow is two columns wide, just right of the block's last column, 72.
    EXPECT_EQ(row_text(s->cells, 3, 73, 2), "\xB1\xB1");
    EXPECT_EQ(row_text(s->cells, 22, 8, 67), std::string(65, '\xDB') + "\xB1\xB1");
    // The shadow starts two columns in from the block, at 10. The prompt begins at column 29,
    // which leaves columns 10 to 28, or 19 cells, in view.
    EXPECT_EQ(row_text(s->cells, 23, 10, 19),
              std::string(19, '\xB1'));  // the prompt covers the rest
    EXPECT_EQ(attr_at(s->cells, 2, 8), attr_of(14, 0));
    // Centred groups, halves to the even column.
    EXPECT_EQ(row_text(s->cells, 6, 20, 40), "MEMORA will be installed on your C drive");
    // 23 characters start at 40 - 11.5 = 28.5, which goes down to 28; the 40 characters above
    // start at exactly 20.
    EXPECT_EQ(row_text(s->cells, 7, 28, 23), "Is that allright <Y/N>-");
    EXPECT_EQ(row_text(s->cells, 23, 29, 23), " Please Choose- <Y/N>- ");
}

TEST_F(InstallFixture, DriveLetterDIsUsedInUpperCaseWithTheBatchFileStillOnC) {
    // n turns down C, and d with Enter picks the other drive. The drive question then comes back
    // naming D and needs its own y before the directory is confirmed.
    io.keys.press("n d Enter").snap("again").press("y y x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_EQ(row_text(io.snapshot("again")->cells, 6, 20, 40),
              "MEMORA will be installed on your D drive");
    EXPECT_TRUE(fs::exists(d_drive / "MEMORA" / "memora"));
    EXPECT_FALSE(fs::exists(home / "MEMORA"));
    EXPECT_EQ(slurp(home / "MEMORA.BAT"), "@ECHO OFF\r\nCD D:\\MEMORA\r\nMEMORA.EXE\r\n");
}

TEST_F(InstallFixture, ABadDriveLetterOrAnEmptyFieldAsksAgainInPlace) {
    // x is outside A to D and the second Enter sends nothing; both must bring back the same
    // question.
    io.keys.press("n x Enter").snap("after-x").press("Enter").snap("after-empty");
    io.keys.press("c Enter y y x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    for (const char* label : {"after-x", "after-empty"}) {
        const auto* s = io.snapshot(label);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(row_text(s->cells, 9, 16, 48),
                  "Enter the drive letter of your choice <A/B/C/D>-");
        EXPECT_EQ(s->cells.cursor.row, 9) << label;
        // The 48-character question starts at column 16, so the cursor at 64 is right behind it
        // and the refused letter has not moved it.
        EXPECT_EQ(s->cells.cursor.col, 64) << label;
    }
    EXPECT_TRUE(fs::exists(home / "MEMORA"));
}

TEST_F(InstallFixture, ALowerCaseSubdirectoryIsUsedInUpperCase) {
    // y keeps drive C and n turns down C:\MEMORA, which opens the name field; the typed name is
    // then confirmed with a y of its own.
    io.keys.press("y n").snap("subdir").type("notes").press("Enter").snap("confirm").press("y x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    const auto* s = io.snapshot("subdir");
    EXPECT_EQ(row_text(s->cells, 11, 22, 37), "Enter the Subdirectory of your choice");
    EXPECT_EQ(s->cells.cursor.row, 14);
    EXPECT_EQ(s->cells.cursor.col, 33);
    // 49 characters start at 40 - 24.5 = 15.5, which goes up to 16. With MEMORA as the name the
    // line has 50 and starts at 15.
    EXPECT_EQ(row_text(io.snapshot("confirm")->cells, 16, 16, 49),
              "MEMORA will be installed on C:\\NOTES Okay? <Y/N>-");
    EXPECT_TRUE(fs::exists(home / "NOTES" / "memora"));
    EXPECT_EQ(slurp(home / "MEMORA.BAT"), "@ECHO OFF\r\nCD C:\\NOTES\r\nMEMORA.EXE\r\n");
}

TEST_F(InstallFixture, ASubdirectoryThatCouldLeaveTheDriveIsRefused) {
    // Each of these is refused with the error line and asked for again.
    io.keys.press("y n");
    // The names cover a parent directory, both path separators, a blank and characters with a
    // meaning to a command shell. Each one has to be cleared from the field, or the good name
    // would be added to its remains.
    for (const char* bad : {"..", "A;B", "A\\B", "A/B", "A B", "$(ID)"})
        io.keys.type(bad).press("Enter").snap(bad);
    io.keys.type("good").press("Enter y x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(fs::exists(home / "GOOD"));
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(home)) entries.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before the exact comparison.
    // An exact list also catches a stray entry made by one of the refused names.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"GOOD", "MEMORA.BAT"}));
    // root is the parent of home, where a name of two dots would have led.
    EXPECT_FALSE(fs::exists(root / "MEMORA.BAT"));
}

TEST_F(InstallFixture, AnExistingDirectoryAnsweredNoAsksTheSameDirectoryAgain) {
    fs::create_directories(home / "MEMORA");
    // y y reaches the question about the existing directory. n goes back to confirming C:\MEMORA,
    // not to the drive question or the name field, and the y after that must raise the same
    // question again.
    io.keys.press("y y").snap("exists").press("n").snap("again").press("y").snap("exists2");
    io.keys.press("y x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_EQ(row_text(io.snapshot("exists")->cells, 25, 13, 51),
              "Are you sure you want to use this directory? <Y/N>-");
    const auto* again = io.snapshot("again");
    EXPECT_EQ(row_text(again->cells, 6, 15, 50),
              "MEMORA will be installed on C:\\MEMORA Okay? <Y/N>-");
    EXPECT_TRUE(fs::exists(home / "MEMORA" / "memora"));
}

TEST_F(InstallFixture, TheUsersDataInTheTargetIsNeverOverwritten) {
    fs::create_directories(home / "MEMORA");
    // Spelled differently from the shipped Demo.Dat on purpose: where file names are
    // case-sensitive these are two files, and the installer still has to treat them as one.
    write(home / "MEMORA" / "DEMO.DAT", "my reminders");
    write(home / "MEMORA" / "MEMORA.CFG", "my colours");
    write(dist / "MEMORA.CFG", "shipped colours");
    write(home / "MEMORA" / "memora", "old program");
    // The third y agrees to use the directory that already exists.
    io.keys.press("y y y x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_EQ(slurp(home / "MEMORA" / "DEMO.DAT"), "my reminders");
    // Fails only if Demo.Dat holds the shipped bytes. Where case is ignored that name opens the
    // user's DEMO.DAT, so testing for existence alone would fail wrongly.
    EXPECT_FALSE(fs::exists(home / "MEMORA" / "Demo.Dat") &&
                 slurp(home / "MEMORA" / "Demo.Dat") == "demo");
    EXPECT_EQ(slurp(home / "MEMORA" / "MEMORA.CFG"), "my colours");
    EXPECT_EQ(slurp(home / "MEMORA" / "memora"), "#!/bin/sh\n");  // the program is updated
    // Data that the target does not have yet is still installed.
    EXPECT_TRUE(fs::exists(home / "MEMORA" / "ActFile.Dat"));
}

TEST_F(InstallFixture, EscThenVEndsWithoutTouchingTheDisk) {
    // n opens the drive letter field, Esc there brings up the abort prompt, and v confirms it.
    io.keys.press("n Esc").snap("abort").press("v");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_EQ(row_text(io.snapshot("abort")->cells, 5, 20, 33),
              "Press 'V' to verify INSTALL ABORT");
    // Not even the target directory may have been made by this point.
    EXPECT_TRUE(fs::is_empty(home));
    EXPECT_TRUE(fs::is_empty(d_drive));
    EXPECT_FALSE(fs::exists(dist / "MEMORA.BAT"));
}

TEST_F(InstallFixture, EscThenAnotherKeyGoesOnWithTheField) {
    // No Enter is sent. The x is used up by the abort prompt and not typed, the text so far stands
    // as the answer, and y confirms C:\AB. A y typed into a field still open would have changed
    // the name.
    io.keys.press("y n").type("ab").press("Esc x y x");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(fs::exists(home / "AB" / "memora"));
}

TEST_F(InstallFixture, AMissingProgramFileIsFatalBeforeAnythingIsWritten) {
    fs::remove(dist / "memora");
    io.keys.press("y y");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    EXPECT_EQ(end_error, 53);
    EXPECT_EQ(row_text(io, 10, 25, 32), " INSTALL TERMINATED_FATAL ERROR ");
    // is_empty throws for a path that does not exist, so this also shows that the directory was
    // made before the missing program stopped the run. No file was copied into it.
    EXPECT_TRUE(fs::is_empty(home / "MEMORA"));
    EXPECT_FALSE(fs::exists(home / "MEMORA.BAT"));
}

TEST_F(InstallFixture, ADriveWithoutMappingIsReportedAndTheInstallerStartsAgain) {
    // A passes as a letter and both confirmations are accepted, so the missing mapping comes to
    // light only after them. The last three keys leave the restarted installer through the abort
    // prompt.
    io.keys.press("n a Enter y y").snap("restart").press("n Esc v");
    InstallRun r{io, *dos};
    run(r);
    EXPECT_TRUE(ended);
    // After the error line the installer is back at its warning screen and drive question.
    EXPECT_EQ(row_text(io.snapshot("restart")->cells, 6, 20, 40),
              "MEMORA will be installed on your C drive");
    EXPECT_FALSE(fs::exists(root / "a"));
}

TEST(InstallerMessages, TableAndGenericText) {
    using memora::install::install_error_message;
    EXPECT_EQ(install_error_message(6), "OVERFLOW");
    EXPECT_EQ(install_error_message(57), "DEVICE I/O ERROR");
    EXPECT_EQ(install_error_message(72), "DISK MEDIA ERROR");
    EXPECT_EQ(install_error_message(71), "DISK NOT READY");
    // A number without a text of its own is shown in the generic line, with two spaces before it;
    // 0 is treated the same way.
    EXPECT_EQ(install_error_message(75), "INSTALL ERROR NUMBER  75");
    EXPECT_EQ(install_error_message(0), "INSTALL ERROR NUMBER  0");
}

TEST(InstallerScreens, ErrorLineBlinksCentredThenClears) {
    ScriptPlatform io;
    // No drives are mapped, as the error line needs only the screen.
    Dos dos({}, io.disk.dir());
    InstallRun r{io, dos};
    r.EM = "Sub-Directory Already Exists!";  // 29 characters: column 40 - 14 = 26
    io.keys.idle(1);
    // PRNTERRMSG pauses two seconds, then clears the row.
    memora::install::PRNTERRMSG(r);
    // All 80 columns must be blank, not just those the message covered.
    EXPECT_EQ(row_text(io, 25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(io.bells, 1);
    EXPECT_DOUBLE_EQ(io.paused, 2.0);
}
