// Saves of the reminder file, MEMORA.CFG and ActFile.Dat through the program's own code
// with an operating-system error injected at every system call a save makes, once and
// from that call on: the save either succeeds or reports the error's run-time number,
// and either way the file is the old or the new content whole and no temporary file is
// left in the directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/run.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/reliability/headless.h"

namespace memora {
namespace {

namespace fs = std::filesystem;

enum class Call { Open, Write, Fsync, Close, Rename, Unlink };
const char* call_name(Call c) {
    static const char* names[] = {"open", "write", "fsync", "close", "rename", "unlink"};
    return names[static_cast<int>(c)];
}

// A plan: fail call number `index` (from 1) of one kind with `err`, and with `persistent`
// every later one of that kind too.
struct Fault {
    Call call = Call::Open;
    int index = 0;  // 0: no fault
    int err = 0;
    bool persistent = false;
};

// The real calls, with writes cut into small pieces (so a save makes many of them) and
// the planned fault. A failed close still closes, as Linux does.
class FaultyFiles : public platform::Files {
  public:
    FaultyFiles(fs::path dir, Fault f) : Files(std::move(dir)), fault_(f) {}
    int calls[6] = {};

  protected:
    int sys_open(const std::string& p, int flags, int mode) override {
        if (fail(Call::Open)) return -1;
        return Files::sys_open(p, flags, mode);
    }
    long sys_write(int fd, const char* data, unsigned long size) override {
        if (fail(Call::Write)) return -1;
        return Files::sys_write(fd, data, size < PIECE ? size : PIECE);
    }
    int sys_fsync(int fd) override { return fail(Call::Fsync) ? -1 : Files::sys_fsync(fd); }
    int sys_close(int fd) override {
        const bool failed = fail(Call::Close);
        const int rc = Files::sys_close(fd);
        if (failed) errno = fault_.err;
        return failed ? -1 : rc;
    }
    int sys_rename(const std::string& a, const std::string& b) override {
        return fail(Call::Rename) ? -1 : Files::sys_rename(a, b);
    }
    int sys_unlink(const std::string& p) override {
        return fail(Call::Unlink) ? -1 : Files::sys_unlink(p);
    }

  private:
    static constexpr unsigned long PIECE = 4096;
    bool fail(Call c) {
        const int n = ++calls[static_cast<int>(c)];
        if (fault_.index == 0 || c != fault_.call) return false;
        if (n == fault_.index || (fault_.persistent && n > fault_.index)) {
            errno = fault_.err;
            return true;
        }
        return false;
    }
    Fault fault_;
};

enum class Kind { Reminders, Config, ActiveFile };
const char* kind_file(Kind k) {
    return k == Kind::Reminders ? "Personal.Dat" : k == Kind::Config ? "MEMORA.CFG" : "ActFile.Dat";
}

// Two contents of each file; the save under test replaces the first with the second.
void save_content(Run& r, Kind kind, int variant) {
    switch (kind) {
        case Kind::Reminders:
            r.RECCOUNT = variant == 0 ? 30 : 200;
            for (int i = 1; i <= r.RECCOUNT; ++i) {
                Reminder& rem = r.table[i];
                rem = Reminder{};
                rem.date = 45000 + i;
                rem.kind = "OT";
                rem.status = "ON";
                rem.note1 = (variant == 0 ? "old " : "new ") + std::to_string(i);
                rem.note2 = "a second line, long enough to make the file span many writes";
            }
            SAVEREMS(r);
            break;
        case Kind::Config:
            r.cfg = Config{};
            if (variant == 1) r.cfg.TIMEFMT = 24, r.cfg.BORDERFG = 14;
            CFGWRITE(r);
            break;
        case Kind::ActiveFile:
            WRITEACTFILE(r, REMINDER_FILES[variant + 1].name, variant + 1);
            break;
    }
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> stray_files(const fs::path& dir, const std::string& keep) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
}

class InjectedErrors : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/memora-faults-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The old content on disk, then the new one saved under `fault`. Returns the error
    // number (0 for a save that went through) and the calls the save made.
    int save_under(Kind kind, Fault fault, int* calls = nullptr) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            reliability::HeadlessPlatform io(std::make_unique<platform::Files>(dir_));
            memora::Run r(io);
            save_content(r, kind, 0);
        }
        auto files = std::make_unique<FaultyFiles>(dir_, fault);
        FaultyFiles* seen = files.get();
        reliability::HeadlessPlatform io(std::move(files));
        memora::Run r(io);
        int number = 0;
        try {
            save_content(r, kind, 1);
        } catch (const RuntimeError& e) {
            number = e.number;
        }
        if (calls) {
            for (int i = 0; i < 6; ++i) calls[i] = seen->calls[i];
        }
        return number;
    }

    std::string bytes_of(Kind kind, int variant) {
        const fs::path scratch = dir_.string() + "-expect";
        fs::create_directories(scratch);
        {
            reliability::HeadlessPlatform io(std::make_unique<platform::Files>(scratch));
            memora::Run r(io);
            save_content(r, kind, variant);
        }
        std::string b = slurp(scratch / kind_file(kind));
        fs::remove_all(scratch);
        return b;
    }

    fs::path dir_;
};

struct Injection {
    Call call;
    int err;
    int number;  // the run-time error the user must see
};

// The errors a disk, a quota, a read-only mount, a full descriptor table or a directory
// in the file's place can give, at the call that gives them.
const Injection INJECTIONS[] = {
    {Call::Write, ENOSPC, 61},  {Call::Write, EDQUOT, 61}, {Call::Write, EIO, 57},
    {Call::Fsync, EIO, 57},     {Call::Fsync, ENOSPC, 61}, {Call::Close, EIO, 57},
    {Call::Open, EACCES, 75},   {Call::Open, EROFS, 70},   {Call::Open, EMFILE, 67},
    {Call::Rename, EACCES, 75}, {Call::Rename, EIO, 57},   {Call::Rename, EISDIR, 75},
};

TEST_F(InjectedErrors, EveryCallOfEverySaveIsOldOrNewWithTheRightNumber) {
    int points = 0, through = 0;
    for (Kind kind : {Kind::Reminders, Kind::Config, Kind::ActiveFile}) {
        const std::string old_bytes = bytes_of(kind, 0), new_bytes = bytes_of(kind, 1);
        ASSERT_NE(old_bytes, new_bytes);
        int clean[6] = {};
        ASSERT_EQ(save_under(kind, Fault{}, clean), 0);
        if (kind == Kind::Reminders) {
            EXPECT_GT(clean[static_cast<int>(Call::Write)], 3);
        }
        for (const Injection& inj : INJECTIONS) {
            const int count = clean[static_cast<int>(inj.call)];
            ASSERT_GT(count, 0) << call_name(inj.call);
            for (int index = 1; index <= count; ++index) {
                for (bool persistent : {false, true}) {
                    SCOPED_TRACE(::testing::Message()
                                 << kind_file(kind) << ": " << call_name(inj.call) << " #" << index
                                 << " errno " << inj.err
                                 << (persistent ? " from there on" : " once"));
                    const int number =
                        save_under(kind, Fault{inj.call, index, inj.err, persistent});
                    ++points;
                    if (number == 0) ++through;
                    const std::string now = slurp(dir_ / kind_file(kind));
                    EXPECT_TRUE(stray_files(dir_, kind_file(kind)).empty());
                    if (number == 0) {
                        EXPECT_EQ(now, new_bytes);
                    } else {
                        EXPECT_EQ(number, inj.number);
                        EXPECT_EQ(now, old_bytes);
                    }
                }
            }
        }
    }
    // For docs/reliability.md (scripts/soak.sh collects the line).
    std::printf(
        "FIGURE: in-process injected errors: %d points (12 errors x every call index x "
        "once/persistent x 3 files), %d saved through, %d reported with the right number, old file "
        "whole and no temporary file\n",
        points, through, points - through);
}

// Which failures a save may survive: none before the rename (a write, fsync or close
// that failed means the bytes may not be on disk). The cases above would pass a save
// that ignored them, so say it here.
TEST_F(InjectedErrors, NoFailureBeforeTheRenameIsIgnored) {
    for (const Injection& inj : INJECTIONS) {
        if (inj.call == Call::Open) continue;  // the directory's own open comes after the rename
        SCOPED_TRACE(call_name(inj.call));
        EXPECT_EQ(save_under(Kind::Reminders, Fault{inj.call, 1, inj.err, false}), inj.number);
    }
    EXPECT_EQ(save_under(Kind::Reminders, Fault{Call::Open, 1, EROFS, false}), 70);
}

TEST_F(InjectedErrors, AnInterruptedWriteIsRetried) {
    EXPECT_EQ(save_under(Kind::Reminders, Fault{Call::Write, 2, EINTR, false}), 0);
    EXPECT_EQ(slurp(dir_ / "Personal.Dat"), bytes_of(Kind::Reminders, 1));
}

// A failed save of the reminder file holds later saves until the user acts, so the
// general trap's redraw cannot fail on it for ever; the next action saves again.
TEST_F(InjectedErrors, AFailedReminderSaveHoldsTheNextSaveUntilTheUserActs) {
    fs::create_directories(dir_);
    auto files = std::make_unique<FaultyFiles>(dir_, Fault{Call::Write, 1, ENOSPC, false});
    reliability::HeadlessPlatform io(std::move(files));
    memora::Run r(io);
    r.RECCOUNT = 1;
    r.table[1].date = 45000;
    r.table[1].kind = "OT";
    r.table[1].status = "ON";
    r.table[1].note1 = "kept";
    try {
        SAVEREMS(r);
        FAIL() << "the first save should fail";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 61);
    }
    EXPECT_TRUE(r.store.holdSaves);
    SAVEREMS(r);  // the redraw's save: held, writes nothing, throws nothing
    EXPECT_FALSE(fs::exists(dir_ / "Personal.Dat"));
    r.store.holdSaves = false;  // what the next key does
    SAVEREMS(r);
    EXPECT_TRUE(fs::exists(dir_ / "Personal.Dat"));
}

}  // namespace
}  // namespace memora
