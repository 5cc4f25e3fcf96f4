// The one replace every program's writes go through, and its batch form: the new file's
// permission bits under each rule, a link at the name replaced and never written through,
// and every failure leaving the old file whole with no temporary beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace memora::platform {
namespace {

namespace fs = std::filesystem;

// Drives replace_file and ReplaceBatch against a real temporary directory and judges them by what
// is left on disk: contents, permission bits and the full list of names. The enum picks which kind
// of system call FailingCalls breaks; everything else goes to the real SystemCalls, so cleanup
// after a failure is real too. The ReplaceFile fixture gives a test its own directory and a known
// umask. Batch tests keep to one order, stage, flush, then install or discard, and let the batch
// go out of scope before they look at the directory.
enum class Call { Open, Write, Fsync, Syncfs, Close, Rename };

// The real calls, but the `index`-th call (from 1) of one kind fails with `err`; the
// paths opened are recorded. A failed close still closes, as Linux does.
class FailingCalls : public SystemCalls {
  public:
    FailingCalls(Call call, int index, int err) : call_(call), index_(index), err_(err) {}
    // Paths in call order, the refused ones included, because sys_open records before it asks
    // whether to fail.
    std::vector<std::string> opened;

    int sys_open(const std::string& p, int flags, int mode) override {
        opened.push_back(p);
        return fail(Call::Open) ? -1 : SystemCalls::sys_open(p, flags, mode);
    }
    long sys_write(int fd, const char* data, unsigned long size) override {
        return fail(Call::Write) ? -1 : SystemCalls::sys_write(fd, data, size);
    }
    int sys_fsync(int fd) override { return fail(Call::Fsync) ? -1 : SystemCalls::sys_fsync(fd); }
    int sys_syncfs(int fd) override {
        return fail(Call::Syncfs) ? -1 : SystemCalls::sys_syncfs(fd);
    }
    int sys_close(int fd) override {
        // The plan is consulted first but the descriptor is closed in either case, so an injected
        // failure leaks nothing. errno is set again afterwards because the real close may have
        // changed it.
        const bool failed = fail(Call::Close);
        const int rc = SystemCalls::sys_close(fd);
        if (failed) errno = err_;
        return failed ? -1 : rc;
    }
    int sys_rename(const std::string& a, const std::string& b) override {
        return fail(Call::Rename) ? -1 : SystemCalls::sys_rename(a, b);
    }

  private:
    // Counts only calls of the chosen kind, since the first test short-circuits before seen_
    // grows. With Fsync and index 2, the first fsync passes, the second fails with err_, and the
    // third passes again: the fault happens once.
    bool fail(Call c) {
        if (c != call_ || ++seen_ != index_) return false;
        errno = err_;
        return true;
    }
    Call call_;
    int index_, err_, seen_ = 0;
};

class ReplaceFile : public ::testing::Test {
  protected:
    // The umask belongs to the whole process, so the old one is kept for TearDown and 022 is set
    // to make the expected bits independent of the shell that runs the tests.
    void SetUp() override {
        char tmpl[] = "/tmp/memora-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        mask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(mask_);
        fs::remove_all(dir_);
    }
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // bytes are there for the next call.
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, which differs from all the contents
    // expected here.
    std::string slurp(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    unsigned mode_of(const std::string& name) {
        struct stat st {};
        // lstat looks at the name itself, so a link left in place would not pass on its target's
        // bits.
        EXPECT_EQ(::lstat((dir_ / name).c_str(), &st), 0);
        return st.st_mode & 0777;
    }
    // Every name in the directory, so a temporary left behind shows.
    std::vector<std::string> names() {
        // Directory order is unspecified; sorting lets the tests compare with a fixed list.
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
    mode_t mask_ = 0;
};

// Worked through: 0666 under umask 027 gives 0640 even though the old file had 0600, while an
// exact 0755 stays 0755 under 077, where a plain create would give 0700.
TEST_F(ReplaceFile, TheNewFilesBitsFollowTheRuleItIsGiven) {
    struct Case {
        const char* what;
        FileMode mode;
        mode_t umask;
        std::optional<mode_t> old;  // the file replaced, if any
        unsigned expect;
    } cases[] = {
        {"a new file under the umask", FileMode::under_umask(0666), 022, {}, 0644},
        {"a replaced file's bits are not kept", FileMode::under_umask(0666), 027, 0600, 0640},
        {"a new file where the old bits would be kept",
         FileMode::of_replaced_or(0644),
         022,
         {},
         0644},
        {"the replaced file's private bits kept", FileMode::of_replaced_or(0644), 022, 0600, 0600},
        {"exact bits whatever the umask", FileMode::exactly(0755), 077, 0600, 0755},
        {"exact bits for a new file", FileMode::exactly(0644), 077, {}, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's result, so a case without old bits really starts with no file
        // at the name.
        fs::remove(dir_ / "f");
        if (c.old) {
            put("f", "old");
            // chmod is not filtered by the umask, so the old file has exactly the bits listed.
            ASSERT_EQ(::chmod((dir_ / "f").c_str(), *c.old), 0);
        }
        ::umask(c.umask);
        // The case's umask is in force only around this call; 022 is put back before the checks.
        replace_file(dir_ / "f", "new", c.mode);
        ::umask(022);
        EXPECT_EQ(slurp("f"), "new");
        EXPECT_EQ(mode_of("f"), c.expect) << std::oct << mode_of("f");
        EXPECT_EQ(names(), std::vector<std::string>{"f"});
    }
}

TEST_F(ReplaceFile, ALinkAtTheNameIsReplacedNeverWrittenThrough) {
    put("elsewhere", "someone else's file");
    fs::create_symlink(dir_ / "elsewhere", dir_ / "one.ics");
    fs::create_symlink(dir_ / "elsewhere", dir_ / "batched.ics");
    replace_file(dir_ / "one.ics", "ours", FileMode::under_umask(0644));
    {
        ReplaceBatch batch(dir_, FileMode::under_umask(0644));
        // stage returns the item's handle, which install needs later to say which temporary to
        // rename.
        const std::size_t item = batch.stage("batched.ics", "ours too");
        batch.flush();
        batch.install(item);
    }
    EXPECT_EQ(slurp("elsewhere"), "someone else's file");
    for (const char* name : {"one.ics", "batched.ics"}) {
        // Both checks are needed: is_regular_file follows links, so alone it would also accept a
        // link that still points at the other file.
        EXPECT_FALSE(fs::is_symlink(dir_ / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(dir_ / name)) << name;
    }
    EXPECT_EQ(slurp("one.ics"), "ours");
    EXPECT_EQ(slurp("batched.ics"), "ours too");
}

// A name another process holds (or a link planted where the temporary would go) is never
// opened: the create is exclusive and another name is tried.
TEST_F(ReplaceFile, ATakenTemporaryNameIsNeverOpenedAnotherIsTried) {
    FailingCalls calls(Call::Open, 1, EEXIST);
    replace_file(dir_ / "f", "new", FileMode::under_umask(0644), calls);
    EXPECT_EQ(slurp("f"), "new");
    // At least two, not exactly two: after the refused name and its successor, the directory is
    // opened as well for its flush.
    ASSERT_GE(calls.opened.size(), 2u);
    EXPECT_NE(calls.opened[0], calls.opened[1]);
    EXPECT_EQ(names(), std::vector<std::string>{"f"});
}

TEST_F(ReplaceFile, AFailureUpToTheRenameLeavesTheOldFileAndNoTemporary) {
    struct Case {
        Call call;
        int index, err;
        bool on_target;  // the error names the file replaced, not its temporary
    } cases[] = {
        {Call::Open, 1, EACCES, false}, {Call::Write, 1, ENOSPC, false},
        {Call::Fsync, 1, EIO, false},   {Call::Close, 1, EIO, false},
        {Call::Rename, 1, EXDEV, true},
    };
    for (const Case& c : cases) {
        // The trace shows the call's position in the enum, so 0 is a failed open and 5 a failed
        // rename.
        SCOPED_TRACE(static_cast<int>(c.call));
        put("f", "old");
        FailingCalls calls(c.call, c.index, c.err);
        try {
            replace_file(dir_ / "f", "new", FileMode::under_umask(0644), calls);
            ADD_FAILURE() << "the failure was not reported";
        } catch (const ReplaceError& e) {
            EXPECT_EQ(e.err, c.err);
            if (c.on_target) {
                EXPECT_EQ(e.path, dir_ / "f");
            } else {
                // The temporary must sit beside its target, since a rename cannot cross file
                // systems.
                EXPECT_EQ(e.path.parent_path(), dir_);
                EXPECT_TRUE(e.path.string().ends_with(TEMP_SUFFIX)) << e.path;
            }
        }
        EXPECT_EQ(slurp("f"), "old");
        EXPECT_EQ(names(), std::vector<std::string>{"f"});
    }
}

// After the rename the new file is in place: a directory that cannot be flushed is no
// failure of the replace (reporting one would say the old file stayed).
TEST_F(ReplaceFile, AFailedFlushOfTheDirectoryAfterTheRenameIsNoFailure) {
    for (Call call : {Call::Open, Call::Fsync}) {
        put("f", "old");
        // Index 2 is the directory's turn: the first open and the first fsync belong to the
        // temporary file.
        FailingCalls calls(call, 2, EIO);
        EXPECT_NO_THROW(replace_file(dir_ / "f", "new", FileMode::under_umask(0644), calls));
        EXPECT_EQ(slurp("f"), "new");
        // Exactly two opens, temporary then directory, confirm that the injected second call hit
        // the directory. The refused open counts too.
        ASSERT_EQ(calls.opened.size(), 2u);
        EXPECT_EQ(fs::path(calls.opened[1]), dir_);
    }
}

TEST_F(ReplaceFile, ABatchRenamesWhatItIsToldAndRemovesEveryOtherTemporary) {
    put("a.ics", "old a");
    put("b.ics", "old b");
    {
        ReplaceBatch batch(dir_, FileMode::under_umask(0644));
        const std::size_t a = batch.stage("a.ics", "new a");
        const std::size_t b = batch.stage("b.ics", "new b");
        batch.stage("c.ics", "new c");  // neither renamed nor dropped: the batch's end drops it
        // Five names are the two old files plus three temporaries; c.ics itself does not exist
        // yet.
        EXPECT_EQ(names().size(), 5u) << "a temporary per staged file";
        EXPECT_EQ(slurp("a.ics"), "old a") << "nothing renamed before the flush";
        batch.flush();
        batch.install(a);
        batch.discard(b);
    }
    EXPECT_EQ(slurp("a.ics"), "new a");
    EXPECT_EQ(slurp("b.ics"), "old b");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.ics", "b.ics"}));
}

// Indexes above 1 let earlier calls of that kind succeed, so the failure finds a batch already
// partly done. Renames are not undone: when the second fails, a.ics stays new while b.ics and
// c.ics keep their old bytes.
TEST_F(ReplaceFile, ABatchThatFailsLeavesEveryOldFileAndNoTemporary) {
    struct Case {
        Call call;
        int index, err;
    } cases[] = {{Call::Write, 2, ENOSPC},
                 {Call::Close, 3, EIO},
                 {Call::Syncfs, 1, EIO},
                 {Call::Rename, 2, EACCES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.call));
        put("a.ics", "old a");
        put("b.ics", "old b");
        put("c.ics", "old c");
        FailingCalls calls(c.call, c.index, c.err);
        // Carries the error out of the handler. The batch lives inside the try block, so unwinding
        // has destroyed it, and its temporaries with it, before the directory is checked.
        std::optional<ReplaceError> error;
        try {
            ReplaceBatch batch(dir_, FileMode::under_umask(0644), calls);
            for (const char* n : {"a.ics", "b.ics", "c.ics"})
                batch.stage(n, std::string("new ") + n);
            batch.flush();
            // The handles from stage were not kept; this relies on items being numbered from 0 in
            // the order staged, so 1 is b.ics.
            for (std::size_t i = 0; i < 3; ++i) batch.install(i);
        } catch (const ReplaceError& e) {
            error = e;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->err, c.err);
        // One syncfs covers the whole batch, so its error names the directory and not a single
        // file.
        if (c.call == Call::Syncfs) {
            EXPECT_EQ(error->path, dir_);
        }
        if (c.call == Call::Rename) {
            EXPECT_EQ(error->path, dir_ / "b.ics");
        }
        // Renamed before the failure, the first file is new and whole; the others are old.
        EXPECT_EQ(slurp("a.ics"), c.call == Call::Rename ? "new a.ics" : "old a");
        EXPECT_EQ(slurp("b.ics"), "old b");
        EXPECT_EQ(slurp("c.ics"), "old c");
        EXPECT_EQ(names(), (std::vector<std::string>{"a.ics", "b.ics", "c.ics"}));
    }
}

}  // namespace
}  // namespace memora::platform
