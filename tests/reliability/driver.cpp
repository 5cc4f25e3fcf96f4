// memora_reliability_driver: the store, the configuration and the active-file record
// driven through the program's own code over a real directory, for the crash, kill and
// fault-injection scripts beside it. The programs themselves read no arguments; this
// driver exists only for those scripts.
//
//   save-loop DIR KIND          saves the two contents of KIND in turn until killed
//   save-once DIR KIND VARIANT  one save of content VARIANT (0 or 1); exit 0 or 100 + error
//   expect KIND VARIANT         writes the bytes that content has on disk to stdout
//   load DIR [KIND]             "records N" / "config ..." / "active N" or "error N"
//   start DIR                   the program's start-up up to its first wait for a key
//   lock-save DIR TAG           under the run lock: load, add a reminder noted TAG, save
//
// KIND is rem (the active reminder file), cfg (MEMORA.CFG) or act (ActFile.Dat).
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/run.h"
#include "core/startup.h"
#include "core/store.h"
#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/run_lock.h"
#include "tests/reliability/headless.h"

namespace {

using namespace memora;
namespace fs = std::filesystem;

// The run asked for a key: start-up is over.
struct WaitsForKey {};

class StartPlatform : public reliability::HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    void wait_input(double) override { throw WaitsForKey{}; }
};

std::unique_ptr<Run> make_run(platform::Platform& io) {
    auto r = std::make_unique<Run>(io);
    r->TODAY = DATE2SER(6, 1, 2024);
    return r;
}

// Two contents per file, of different sizes, so every save changes the bytes.
void fill_table(Run& r, int variant) {
    const int count = variant == 0 ? 240 : 370;
    r.RECCOUNT = count;
    for (int i = 1; i <= count; ++i) {
        Reminder& rem = r.table[i];
        rem = Reminder{};
        rem.date = DATE2SER(1 + i % 12, 1 + i % 28, 2030 + variant);
        rem.timeFraction = static_cast<float>((i * 7 % 1440) / 1440.0);
        rem.timeText = rem.timeFraction > 0 ? "10:00A" : "";
        rem.warnMinutes = static_cast<std::int16_t>(i % 60);
        rem.kind = variant == 0 ? "OT" : "WK";
        rem.status = "ON";
        rem.note1 = (variant == 0 ? "alpha " : "beta ") + std::to_string(i);
        rem.note2 = "second line, with a comma";
        rem.note3 = variant == 0 ? "" : "third \"quoted\" line";
    }
}

void fill_config(Run& r, int variant) {
    r.cfg = Config{};
    if (variant == 1) {
        r.cfg.BORDERFG = 14;
        r.cfg.SCREENBG = 1;
        r.cfg.TIMEFMT = 24;
        r.cfg.DATEFMT = 1;
    }
}

void save(Run& r, const std::string& kind, int variant) {
    if (kind == "rem") {
        fill_table(r, variant);
        SAVEREMS(r);
    } else if (kind == "cfg") {
        fill_config(r, variant);
        CFGWRITE(r);
    } else {
        const int index = variant == 0 ? 1 : 2;
        WRITEACTFILE(r, REMINDER_FILES[index].name, index);
    }
}

// The bytes a content has on disk, made by the same code into a scratch directory.
std::string expected_bytes(const std::string& kind, int variant) {
    char tmpl[] = "/tmp/memora-expect-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) return {};
    std::string out;
    {
        reliability::HeadlessPlatform io(std::make_unique<platform::Files>(dir));
        auto r = make_run(io);
        save(*r, kind, variant);
        const char* name = kind == "rem"   ? "Personal.Dat"
                           : kind == "cfg" ? "MEMORA.CFG"
                                           : "ActFile.Dat";
        out = io.files().read(name);
    }
    fs::remove_all(dir);
    return out;
}

// A marker the strace scripts find in a trace: the calls between the two belong to one save.
void marker(const fs::path& dir, const char* name) { ::access((dir / name).c_str(), F_OK); }

int cmd_save_loop(const fs::path& dir, const std::string& kind) {
    reliability::HeadlessPlatform io(std::make_unique<platform::Files>(dir));
    auto r = make_run(io);
    for (unsigned long i = 0;; ++i) save(*r, kind, static_cast<int>(i % 2));
}

int cmd_save_once(const fs::path& dir, const std::string& kind, int variant) {
    reliability::HeadlessPlatform io(std::make_unique<platform::Files>(dir));
    auto r = make_run(io);
    // The outcome is also the exit status (0 saved, 100 + the error number), since a
    // script that fails every later write cannot read what is printed.
    try {
        marker(dir, ".reliability-save-begin");
        save(*r, kind, variant);
        marker(dir, ".reliability-save-end");
    } catch (const RuntimeError& e) {
        std::printf("error %d\n", e.number);
        return 100 + e.number;
    }
    std::printf("saved\n");
    return 0;
}

int cmd_load(const fs::path& dir, const std::string& kind) {
    reliability::HeadlessPlatform io(std::make_unique<platform::Files>(dir));
    auto r = make_run(io);
    try {
        if (kind == "cfg") {
            ConfigBuffer buffer{};
            CFGDEFAULTS(*r, buffer);
            CFGREAD(*r, buffer);
            std::printf("config");
            for (int i = 1; i <= 8; ++i) std::printf(" %d", buffer[i]);
            std::printf("\n");
        } else if (kind == "act") {
            READACTFILE(*r);
            std::printf("active %d\n", r->active.index);
        } else {
            READACTFILE(*r);
            LOADREMS(*r);
            std::printf("records %d\n", r->RECCOUNT);
        }
    } catch (const RuntimeError& e) {
        std::printf("error %d\n", e.number);
        return 2;
    }
    return 0;
}

int cmd_start(const fs::path& dir) {
    StartPlatform io(std::make_unique<platform::Files>(dir));
    auto r = std::make_unique<Run>(io);
    try {
        run_memora(*r);
    } catch (const WaitsForKey&) {
        std::printf("waiting\n");
        return 0;
    } catch (const EndProgram& e) {
        std::printf("ended %d\n", e.error);
        return e.error == 0 ? 0 : 2;
    }
}

int cmd_lock_save(const fs::path& dir, const std::string& tag) {
    platform::RunLock lock(dir);
    if (lock.state() != platform::RunLock::State::Held) {
        std::printf("busy\n");
        return 3;
    }
    reliability::HeadlessPlatform io(std::make_unique<platform::Files>(dir));
    auto r = make_run(io);
    try {
        READACTFILE(*r);
        try {
            LOADREMS(*r);
        } catch (const RuntimeError& e) {
            if (e.number != 53) throw;
            r->RECCOUNT = 0;
        }
        // A little time between reading and writing, so that a second run would have a
        // window to lose this update in, were the lock not there.
        ::usleep(static_cast<useconds_t>(std::rand() % 20000));
        Reminder& rem = r->table[r->RECCOUNT + 1];
        rem = Reminder{};
        rem.date = r->TODAY + 1;
        rem.kind = "OT";
        rem.status = "ON";
        rem.note1 = tag;
        r->RECCOUNT += 1;
        SORTSAVE(*r);
    } catch (const RuntimeError& e) {
        std::printf("error %d\n", e.number);
        return 2;
    }
    std::printf("saved\n");
    return 0;
}

bool known_kind(const std::string& k) { return k == "rem" || k == "cfg" || k == "act"; }

int usage() {
    std::fprintf(
        stderr,
        "usage: memora_reliability_driver save-loop DIR KIND | save-once DIR KIND VARIANT |\n"
        "       expect KIND VARIANT | load DIR [KIND] | start DIR | lock-save DIR TAG\n"
        "KIND: rem, cfg or act\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    std::srand(static_cast<unsigned>(::getpid()));
    if (cmd == "save-loop" && argc == 4 && known_kind(argv[3]))
        return cmd_save_loop(argv[2], argv[3]);
    if (cmd == "save-once" && argc == 5 && known_kind(argv[3]))
        return cmd_save_once(argv[2], argv[3], std::atoi(argv[4]) == 1 ? 1 : 0);
    if (cmd == "expect" && argc == 4 && known_kind(argv[2])) {
        const std::string bytes = expected_bytes(argv[2], std::atoi(argv[3]) == 1 ? 1 : 0);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    if (cmd == "load" && (argc == 3 || (argc == 4 && known_kind(argv[3]))))
        return cmd_load(argv[2], argc == 4 ? argv[3] : "rem");
    if (cmd == "start" && argc == 3) return cmd_start(argv[2]);
    if (cmd == "lock-save" && argc == 4) return cmd_lock_save(argv[2], argv[3]);
    return usage();
}
