// The record of given alarms: an occurrence rings once per record, across a restart and
// between watchers running side by side, and the record stays small.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "notify/record.h"
#include "tests/ical/temp_dir.h"

namespace memora::ical {
namespace {

namespace fs = std::filesystem;

// Exercises the record that lets an occurrence ring once, through claim(), which answers true to
// the first asker of a key and false afterwards. The tests share a file path between records, one
// after another or in several processes, so what a later record knows must have come through the
// file. Other tests take the file away and expect the object's own memory to do the work, with one
// warning on stderr. The last ones check where the record is placed and that the key depends on
// each part of an occurrence.
int lines_of(const fs::path& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// Day 46000 at 12:00 as one running count of minutes: 46000 * 1440 + 720 = 66240720. Later days
// are then reached by plain addition.
const AbsMinute NOON = 46000LL * MINUTES_PER_DAY + 720;

TEST(AlarmRecord, AnOccurrenceIsClaimedOnceAlsoAfterARestart) {
    TempDir dir;
    const fs::path file = dir.path / "rung";
    {
        // The inner block ends this record before the next is built, so the second can know keys 1
        // and 2 only from the file.
        AlarmRecord first(file);
        EXPECT_TRUE(first.claim(1, NOON));
        EXPECT_FALSE(first.claim(1, NOON));
        EXPECT_TRUE(first.claim(2, NOON));
    }
    AlarmRecord restarted(file);  // the same minute, a new process
    EXPECT_FALSE(restarted.claim(1, NOON));
    EXPECT_FALSE(restarted.claim(2, NOON));
    EXPECT_TRUE(restarted.claim(3, NOON));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the record is the user's alone";
}

TEST(AlarmRecord, WatchersSideBySideRingEachOccurrenceOnce) {
    TempDir dir;
    const fs::path file = dir.path / "rung";
    constexpr int WATCHERS = 8;
    pid_t pids[WATCHERS];
    for (pid_t& pid : pids) {
        pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child reports through its exit status, 1 if it won key 99 and 0 if not. It leaves by
        // _exit, so it neither goes on into the parent's checks nor flushes output buffers copied
        // by the fork.
        if (pid == 0) {
            AlarmRecord record(file);
            // The results are ignored here; the eight processes claim the same keys to get in each
            // other's way before the contested one.
            for (std::uint64_t key = 1; key <= 20; ++key) record.claim(key, NOON);
            ::_exit(record.claim(99, NOON) ? 1 : 0);
        }
    }
    int winners = 0;
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // The exit status is meaningful only after a normal exit, hence the check before it. The
        // sum of the ones is the number of winners.
        winners += WEXITSTATUS(status);
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(lines_of(file), 21) << "twenty keys and the contested one, each once";
}

TEST(AlarmRecord, EntriesADayOldAreDropped) {
    TempDir dir;
    const fs::path file = dir.path / "rung";
    AlarmRecord record(file);
    for (std::uint64_t key = 1; key <= 5; ++key) EXPECT_TRUE(record.claim(key, NOON));
    // Two days later than the first five, this claim drops them from the file, which leaves the
    // single line of key 6.
    EXPECT_TRUE(record.claim(6, NOON + 2 * MINUTES_PER_DAY));
    EXPECT_EQ(lines_of(file), 1);
}

TEST(AlarmRecord, WithoutAUsableFileTheProcessStillRemembers) {
    TempDir dir;
    // The parent directory does not exist, so the file cannot be created and the claims must be
    // kept in memory.
    AlarmRecord record(dir.path / "no-such-dir" / "rung");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(record.claim(1, NOON));
    EXPECT_FALSE(record.claim(1, NOON));
    EXPECT_TRUE(record.claim(2, NOON));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("memora-ical: cannot use "), 0u) << err;
    // The prefix "memora-ical: " is 13 characters long, so the first "cannot use" starts at 13. A
    // search from 20 finds only a second one.
    EXPECT_EQ(err.find("cannot use", 20), std::string::npos) << "said once: " << err;

    AlarmRecord memory_only(std::nullopt);
    EXPECT_TRUE(memory_only.claim(1, NOON));
    EXPECT_FALSE(memory_only.claim(1, NOON));
}

TEST(AlarmRecord, TheRuntimeDirectoryIsUsedOnlyWhenPrivateAndAnyOtherPlaceIsSaid) {
    TempDir dir;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied, since setenv may invalidate the pointer getenv returned. After that the
    // pointer serves only to tell set from unset.
    const std::string keep = saved ? saved : "";
    ::chmod(dir.path.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    const auto chosen = AlarmRecord::default_place();
    ASSERT_TRUE(chosen.file.has_value());
    EXPECT_EQ(chosen.file->parent_path(), dir.path);
    EXPECT_EQ(chosen.warning, "");

    ::chmod(dir.path.c_str(), 0755);  // others may look in: not a place for the record
    const auto open_dir = AlarmRecord::default_place();
    // Which other place is found depends on the machine, so none at all is accepted too. The
    // warning has to name the refused directory either way.
    EXPECT_TRUE(!open_dir.file || open_dir.file->parent_path() != dir.path);
    EXPECT_NE(open_dir.warning.find("XDG_RUNTIME_DIR " + dir.path.string()), std::string::npos)
        << open_dir.warning;

    // Unset, as under cron: the user's /run/user/UID without a word where it is there; a
    // record in memory only, said, where it is not.
    ::unsetenv("XDG_RUNTIME_DIR");
    const auto unset = AlarmRecord::default_place();
    if (unset.file) {
        EXPECT_EQ(unset.file->parent_path(), "/run/user/" + std::to_string(::getuid()));
        EXPECT_EQ(unset.warning, "");
    } else {
        EXPECT_NE(unset.warning.find("remembered by this process only"), std::string::npos)
            << unset.warning;
    }
    if (saved) ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);

    // The warning is said once, at the first use.
    AlarmRecord memory_only(std::nullopt, "no place for the record");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(memory_only.claim(1, NOON));
    memory_only.announce();
    EXPECT_TRUE(memory_only.claim(2, NOON));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "memora-ical: no place for the record\n");
}

TEST(OccurrenceKey, EveryPartOfTheOccurrenceCounts) {
    const Alarm alarm{570, "9:45A Dentist", 0};
    const std::uint64_t base = occurrence_key("/home/a/Personal.Dat", 46000, alarm);
    std::set<std::uint64_t> keys = {
        base,
        occurrence_key("/home/a/Business.Dat", 46000, alarm),
        occurrence_key("/home/a/Personal.Dat", 46001, alarm),
        occurrence_key("/home/a/Personal.Dat", 46000, {571, "9:45A Dentist", 0}),
        occurrence_key("/home/a/Personal.Dat", 46000, {570, "9:45A Dentist!", 0}),
        occurrence_key("/home/a/Personal.Dat", 46000, {570, "9:45A Dentist", 1}),
    };
    // A set drops equal keys, so six remain only if the file, the day, the minute, the text and
    // the ordinal each change the result.
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(occurrence_key("/home/a/Personal.Dat", 46000, alarm), base);
}

}  // namespace
}  // namespace memora::ical
