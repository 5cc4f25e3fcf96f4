// Whole files in the program's directory: what a replace keeps of the file it replaces.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/errors.h"

namespace memora::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory of its own, so that counts of files and names on disk depend
// on that test alone.
struct FilesTest : ::testing::Test {
    void SetUp() override {
        // Must be a writable array: mkdtemp puts the final name in place of the X's.
        char tmpl[] = "/tmp/memora-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        oldMask = ::umask(022);  // the permissions below are not cut by the caller's mask
    }
    // The mask belongs to the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        ::umask(oldMask);
        fs::remove_all(dir);
    }
    // Keeps the nine permission bits and drops the file type that st_mode also carries.
    unsigned mode_of(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat((dir / name).c_str(), &st), 0);
        return st.st_mode & 0777;
    }
    fs::path dir;
    mode_t oldMask = 0;
};

TEST_F(FilesTest, AReplaceKeepsTheOldFilesPermissions) {
    Files files(dir);
    for (unsigned mode : {0600u, 0640u, 0644u}) {
        files.replace("Personal.Dat", "old");
        ASSERT_EQ(::chmod((dir / "Personal.Dat").c_str(), mode), 0);
        // The text has to differ from "old", as equal bytes would leave the file untouched and
        // prove nothing. The mode is written in decimal: 0600 gives "new 384".
        files.replace("Personal.Dat", "new " + std::to_string(mode));
        EXPECT_EQ(files.read("Personal.Dat"), "new " + std::to_string(mode));
        EXPECT_EQ(mode_of("Personal.Dat"), mode) << std::oct << mode;
    }
}

TEST_F(FilesTest, NamesMatchWhateverTheirCaseAndAReplaceKeepsTheNameOnDisk) {
    Files files(dir);
    files.replace("MEMORA.CFG", "on disk");
    EXPECT_TRUE(files.exists("Memora.CFG"));
    EXPECT_EQ(files.read("memora.cfg"), "on disk");
    files.replace("Memora.CFG", "replaced");
    // One file, still under the name it had.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(dir / "MEMORA.CFG"));
    EXPECT_EQ(files.read("MEMORA.CFG"), "replaced");
    // Reading a name that matches no file in any case throws instead of returning an empty text.
    EXPECT_THROW(files.read("Business.Dat"), memora::RuntimeError);
}

TEST_F(FilesTest, AReplaceWithTheSameBytesLeavesTheFileAsItIs) {
    Files files(dir);
    files.replace("Personal.Dat", "same");
    struct stat before {};
    ASSERT_EQ(::stat((dir / "Personal.Dat").c_str(), &before), 0);
    files.replace("Personal.Dat", "same");
    struct stat after {};
    ASSERT_EQ(::stat((dir / "Personal.Dat").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // not renamed over: nothing was written
    // The counterpart: one different text and the file is written after all.
    files.replace("Personal.Dat", "changed");
    EXPECT_EQ(files.read("Personal.Dat"), "changed");
}

}  // namespace
}  // namespace memora::platform
