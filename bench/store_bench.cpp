// What a page change costs inside memora, without the terminal: the redraw's update pass
// (which sorts, saves and reloads the whole reminder file) and the drawing of the frame and
// list into the cells, on a 600-reminder file; and the file text's writer and reader alone.
// Run: build/bench/memora_store_bench (a release build).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "core/dates.h"
#include "core/main_screen.h"
#include "core/run.h"
#include "core/store.h"
#include "core/update.h"
#include "model/kinds.h"
#include "model/reminder.h"
#include "platform/script/script_platform.h"

namespace {

using memora::Reminder;
using memora::ReminderTable;
using memora::platform::script::ScriptPlatform;

// 600 one-time reminders from the script clock's today on, ten a day, every other one with
// a time, as the main-screen benchmark's file.
std::unique_ptr<ReminderTable> six_hundred(double today) {
    auto table = std::make_unique<ReminderTable>();
    for (int i = 1; i <= memora::MAXSLOTS; ++i) {
        Reminder& rem = (*table)[i];
        rem.date = today + (i - 1) / 10;
        if (i % 2) {
            rem.timeFraction = static_cast<float>((8 * 60 + i % 600) / 1440.0);
            rem.timeText = "9:30A";
        }
        rem.kind = memora::ONE_TIME_CODE;
        rem.status = "ON";
        rem.note1 = "Reminder number " + std::to_string(i) + " with a longer note";
    }
    return table;
}

struct Session {
    ScriptPlatform io;
    memora::Run r{io};
    Session() {
        memora::SETTODAY(r);
        const auto table = six_hundred(r.TODAY);
        io.disk.put("Personal.Dat", memora::format_reminder_file(*table, memora::MAXSLOTS));
        memora::LOADREMS(r);
    }
};

void BM_PageChangeRedraw(benchmark::State& state) {
    Session s;
    for (auto _ : state) {
        s.r.list.PAGESTART = s.r.list.PAGESTART == 0 ? 10 : 0;
        memora::SETTODAY(s.r);
        memora::UPDATEALL(s.r);
        memora::MAINFRAME(s.r);
        memora::MAINLIST(s.r);
        benchmark::DoNotOptimize(s.io.cells);
    }
}
BENCHMARK(BM_PageChangeRedraw)->Unit(benchmark::kMicrosecond);

void BM_WriteFileText(benchmark::State& state) {
    const auto table = six_hundred(46000);
    for (auto _ : state)
        benchmark::DoNotOptimize(memora::format_reminder_file(*table, memora::MAXSLOTS));
}
BENCHMARK(BM_WriteFileText)->Unit(benchmark::kMicrosecond);

void BM_ReadFileText(benchmark::State& state) {
    const std::string bytes = memora::format_reminder_file(*six_hundred(46000), memora::MAXSLOTS);
    auto table = std::make_unique<ReminderTable>();
    for (auto _ : state) benchmark::DoNotOptimize(memora::parse_reminder_file(bytes, *table));
}
BENCHMARK(BM_ReadFileText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
