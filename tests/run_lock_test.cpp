// The run lock: one memora per directory, and a lock that dies with its holder.
#include "platform/run_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace memora::platform {
namespace {

namespace fs = std::filesystem;

// Every test locks a temporary directory of its own, so no lock from another test or a running
// program can get in its way. The tests take a RunLock on that directory and check state() or
// busy(), then end the holder by release(), by leaving a scope or by killing its process, and try
// again.
struct RunLockTest : ::testing::Test {
    fs::path dir;
    RunLockTest() {
        // mkdtemp writes the final name over the six X's, so it needs a writable string and not a
        // temporary or a constant.
        std::string tmpl = (fs::temp_directory_path() / "memora-lock-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
    }
    ~RunLockTest() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        fs::remove_all(dir, ec);
    }
};

TEST_F(RunLockTest, ASecondRunInTheSameDirectoryIsRefusedWhileTheFirstHoldsIt) {
    RunLock first(dir);
    ASSERT_EQ(first.state(), RunLock::State::Held);
    RunLock second(dir);
    EXPECT_TRUE(second.busy());
    // Another directory is another matter.
    fs::create_directory(dir / "other");
    RunLock elsewhere(dir / "other");
    EXPECT_EQ(elsewhere.state(), RunLock::State::Held);

    // The first RunLock object still exists here, so it is release() and not its destructor that
    // lets the third one in.
    first.release();
    RunLock third(dir);
    EXPECT_EQ(third.state(), RunLock::State::Held);
    // Checked while elsewhere still holds its lock on that directory.
    EXPECT_TRUE(fs::is_empty(dir / "other")) << "no lock file is left in the directory";
}

TEST_F(RunLockTest, TheLockDiesWithAHolderKilledOutright) {
    // The pipe orders the two processes: the parent blocks in read until the child has tried for
    // the lock, so whileAlive can't get there first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunLock held(dir);
        const char c = held.state() == RunLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        // The child must not leave this loop: returning would run the destructor of held and carry
        // on with the test in a second process.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, 'y');
    {
        RunLock whileAlive(dir);
        EXPECT_TRUE(whileAlive.busy());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child has ended keeps the next attempt from racing with its exit.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    RunLock after(dir);
    EXPECT_EQ(after.state(), RunLock::State::Held);
}

TEST_F(RunLockTest, TheHolderIsNamedWithItsPid) {
    EXPECT_EQ(lock_holder(dir), "") << "nobody holds it yet";
    RunLock held(dir);
    ASSERT_EQ(held.state(), RunLock::State::Held);
    const std::string holder = lock_holder(dir);
    EXPECT_NE(holder.find(" (pid " + std::to_string(::getpid()) + ")"), std::string::npos)
        << holder;
    EXPECT_EQ(holder.find("run_lock_test"), 0u) << "this program holds it: " << holder;
    held.release();
    EXPECT_EQ(lock_holder(dir), "");
}

TEST(RunLockHolder, NamesMemoraOrTheMemoraIcalCommand) {
    // The directory part of the program's path is dropped. For memora-ical, options and their
    // values are skipped to reach the command, so "-f Personal sync" gives "sync" and not
    // "Personal". Other programs get their bare name, and no arguments give an empty one.
    const struct {
        std::vector<std::string> args;
        const char* name;
    } cases[] = {
        {{"/usr/bin/memora"}, "memora"},
        {{"memora-ical", "sync", "/v"}, "memora-ical sync"},
        {{"/usr/bin/memora-ical", "-C", "/home/a/MEMORA", "-f", "Personal", "sync", "/v"},
         "memora-ical sync"},
        {{"memora-ical", "--directory", "d", "import", "-n", "x.ics"}, "memora-ical import"},
        {{"memora-ical"}, "memora-ical"},
        {{"/bin/flock", "d", "sleep"}, "flock"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(holder_name(c.args), c.name);
}

TEST_F(RunLockTest, ADirectoryThatCannotBeOpenedDoesNotKeepTheProgramFromRunning) {
    // Unavailable is a state apart from busy: only a lock held by another run counts as busy.
    RunLock lock(dir / "missing");
    EXPECT_EQ(lock.state(), RunLock::State::Unavailable);
    EXPECT_FALSE(lock.busy());
}

}  // namespace
}  // namespace memora::platform
