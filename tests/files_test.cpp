// Whole files in the program's directory: what a replace keeps of the file it replaces.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace memora::platform {
namespace {

namespace fs = std::filesystem;

struct FilesTest : ::testing::Test {
    void SetUp() override {
        char tmpl[] = "/tmp/memora-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        oldMask = ::umask(022);  // the permissions below are not cut by the caller's mask
    }
    void TearDown() override {
        ::umask(oldMask);
        fs::remove_all(dir);
    }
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
        files.replace("Personal.Dat", "new " + std::to_string(mode));
        EXPECT_EQ(files.read("Personal.Dat"), "new " + std::to_string(mode));
        EXPECT_EQ(mode_of("Personal.Dat"), mode) << std::oct << mode;
    }
}

}  // namespace
}  // namespace memora::platform
