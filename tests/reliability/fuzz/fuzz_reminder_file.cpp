// The reminder file's reader, then its writer: any bytes either load or are refused with a
// run-time error; what loaded writes a file that loads to the same table and writes the
// same bytes again (write(read(write(x))) = write(x)), nine CR LF lines a record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/store.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "tests/reliability/fuzz/fuzz_support.h"

using namespace memora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Made once: a table is large, and slots above the count are never read.
    static auto table = std::make_unique<ReminderTable>();
    static auto again = std::make_unique<ReminderTable>();
    int count = 0;
    try {
        count = parse_reminder_file(bytes, *table);
    } catch (const RuntimeError&) {
        return 0;  // refused: the store keeps its old table
    }
    if (count < 0 || count > MAXSLOTS) fuzz::broken("record count out of range");
    const std::string written = format_reminder_file(*table, count);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\n' && (i == 0 || written[i - 1] != '\r'))
            fuzz::broken("a bare LF written");
        if (written[i] == '\r' && (i + 1 >= written.size() || written[i + 1] != '\n'))
            fuzz::broken("a bare CR written");
        if (written[i] == '\n') ++lines;
    }
    if (lines != static_cast<std::size_t>(count) * 9) fuzz::broken("not nine lines a record");
    int count2 = -1;
    try {
        count2 = parse_reminder_file(written, *again);
    } catch (const RuntimeError&) {
        fuzz::broken("a written file does not load");
    }
    if (count2 != count) fuzz::broken("record count changed through write and read");
    if (format_reminder_file(*again, count2) != written)
        fuzz::broken("write(read(write(x))) != write(x)");
    return 0;
}
