// The vdir: what is listed as an item, atomic writes that never replace an item changed
// since it was listed (vdirsyncer may run meanwhile), removals likewise, and file names
// made safe from any UID.
#include "sync/vdir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ical/temp_dir.h"

namespace memora::ical {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test starts with its own empty
// directory.
class VdirTest : public ::testing::Test {
  protected:
    // Writes straight to disk, past Vdir, and so can play the part of another program. The unnamed
    // stream closes at the end of the statement, so the bytes are there for the next call.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    TempDir tmp_{"memora-vdir"};
    // Must stay below tmp_: members are initialised in order of declaration, and this one copies
    // its path.
    const fs::path dir_ = tmp_.path;
};

TEST_F(VdirTest, ListsOnlyVisibleIcsFiles) {
    put("a.ics", "A");
    put("b.ics", "B");
    put(".hidden.ics", "H");
    put(".a.ics.memora-tmp", "T");
    put("notes.txt", "N");
    // A directory with the right ending shows that the name alone does not make an item.
    fs::create_directory(dir_ / "sub.ics");
    Vdir v(dir_);
    const auto items = v.list();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].href, "a.ics");
    EXPECT_EQ(items[1].href, "b.ics");
    v.sweep_temporaries();
    EXPECT_FALSE(fs::exists(dir_ / ".a.ics.memora-tmp"));
    EXPECT_TRUE(fs::exists(dir_ / ".hidden.ics"));
}

TEST_F(VdirTest, NeverWritesOverOrRemovesAnItemChangedSinceItWasListed) {
    put("kept.ics", "old");
    put("changed.ics", "old");
    Vdir v(dir_);
    const std::string kept = *v.etag("kept.ics");
    const std::string stale = *v.etag("changed.ics");
    put("changed.ics", "the phone's new text");  // vdirsyncer wrote it meanwhile
    put("appeared.ics", "someone else's");
    // Each entry gives the name, the new bytes and the etag expected on disk; an empty etag means
    // the file must not exist yet. Results keep the order of the entries, and a refusal does not
    // stop those after it: fresh.ics is still written.
    const auto etags = v.write({{"kept.ics", "new", kept},
                                {"changed.ics", "memora's", stale},
                                {"appeared.ics", "memora's", ""},
                                {"fresh.ics", "memora's", ""}});
    ASSERT_EQ(etags.size(), 4u);
    EXPECT_TRUE(etags[0]);
    EXPECT_FALSE(etags[1]);
    EXPECT_FALSE(etags[2]);
    EXPECT_TRUE(etags[3]);
    EXPECT_EQ(v.read("kept.ics"), "new");
    EXPECT_EQ(v.read("changed.ics"), "the phone's new text");
    EXPECT_EQ(v.read("appeared.ics"), "someone else's");
    EXPECT_EQ(v.read("fresh.ics"), "memora's");
    EXPECT_EQ(*etags[0], *v.etag("kept.ics"));
    EXPECT_NE(*etags[0], kept) << "a rewrite must change the etag";
    for (const auto& f : fs::directory_iterator(dir_))
        EXPECT_EQ(f.path().string().find("memora-tmp"), std::string::npos) << f.path();

    EXPECT_FALSE(v.remove("changed.ics", stale));
    EXPECT_TRUE(fs::exists(dir_ / "changed.ics"));
    // Needs the etag that write returned, since the rewrite made the listed one stale.
    EXPECT_TRUE(v.remove("kept.ics", *etags[0]));
    EXPECT_FALSE(fs::exists(dir_ / "kept.ics"));
    EXPECT_TRUE(v.remove("kept.ics", *etags[0])) << "one already gone is no fault";
}

// In "../../etc/passwd" each slash becomes '_', giving ".._.._etc_passwd"; a further '_' in front
// keeps the name from starting with a dot, which would hide it from list.
TEST(VdirNames, AnyUidGivesOneSafeFileName) {
    struct Case {
        const char* uid;
        const char* href;
    } cases[] = {
        {"memora-0123456789abcdef", "memora-0123456789abcdef.ics"},
        {"a/b\\c d:e", "a_b_c_d_e.ics"},
        {"../../etc/passwd", "_.._.._etc_passwd.ics"},
        {"", "_.ics"},
        {"x@host.example", "x@host.example.ics"},
    };
    for (const Case& c : cases) EXPECT_EQ(Vdir::href_for(c.uid), c.href) << c.uid;
}

TEST(VdirNames, AMissingDirectoryIsRefused) { EXPECT_ANY_THROW(Vdir("/nonexistent/memora-vdir")); }

}  // namespace
}  // namespace memora::ical
