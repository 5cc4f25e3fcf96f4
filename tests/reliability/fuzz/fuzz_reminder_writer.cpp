// The reminder file's writer on any table the program could hold, texts with CR, LF and
// commas included: the file has nine CR LF lines a record whatever the texts hold, the
// text items hold no comma, and it loads back to the same record count and, written
// again, to the same bytes (control bytes in texts included: the reader keeps them).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/store.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "tests/reliability/fuzz/fuzz_support.h"

using namespace memora;

namespace {

std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t lf; (lf = s.find("\r\n", start)) != std::string::npos; start = lf + 2)
        out.push_back(s.substr(start, lf - start));
    if (start != s.size()) fuzz::broken("bytes after the last line end");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Made once: a table is large, and slots above the count are never read.
    static auto table = std::make_unique<ReminderTable>();
    static auto again = std::make_unique<ReminderTable>();
    const int count = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 1; i <= count; ++i) {
        Reminder& rem = (*table)[i];
        rem.date = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 80000)
                                    : in.ConsumeFloatingPoint<double>();
        rem.timeFraction = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 1440) / 1440.0f
                                            : in.ConsumeFloatingPoint<float>();
        rem.timeText = in.ConsumeRandomLengthString(12);
        rem.warnMinutes = in.ConsumeIntegral<std::int16_t>();
        rem.kind = in.ConsumeRandomLengthString(4);
        rem.status = in.ConsumeRandomLengthString(4);
        rem.note1 = in.ConsumeRandomLengthString(50);
        rem.note2 = in.ConsumeRandomLengthString(50);
        rem.note3 = in.ConsumeRandomLengthString(50);
    }
    const std::string written = format_reminder_file(*table, count);
    const std::vector<std::string> lines = split_lines(written);
    if (lines.size() != static_cast<std::size_t>(count) * 9)
        fuzz::broken("not nine lines a record");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_of("\r\n") != std::string::npos)
            fuzz::broken("a CR or LF inside a line");
        const std::size_t field = i % 9;
        if ((field == 2 || field == 4 || field == 5) && lines[i].find(',') != std::string::npos)
            fuzz::broken("a comma in a text item");
    }
    int count2 = -1;
    try {
        count2 = parse_reminder_file(written, *again);
    } catch (const RuntimeError&) {
        fuzz::broken("a written file does not load");
    }
    if (count2 != count) fuzz::broken("record count changed through write and read");
    if (format_reminder_file(*again, count2) != written)
        fuzz::broken("write(read(write(t))) differs from write(t)");
    return 0;
}
