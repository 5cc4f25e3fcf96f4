// "ActFile.Dat" from any bytes: the active file is always one of the four, by its index,
// whatever the first line names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/run.h"
#include "core/store.h"
#include "model/reminder.h"
#include "platform/files.h"
#include "tests/reliability/fuzz/fuzz_support.h"
#include "tests/reliability/headless.h"

using namespace memora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static reliability::HeadlessPlatform io(std::make_unique<platform::Files>(fuzz::scratch_dir()));
    fuzz::put_file("ActFile.Dat", data, size);
    // One run for every input (a run is large); each input sets what it reads.
    static auto r = std::make_unique<Run>(io);
    READACTFILE(*r);
    const int i = r->active.index;
    if (i < 0 || i >= static_cast<int>(REMINDER_FILES.size())) fuzz::broken("index out of range");
    if (r->active.name != REMINDER_FILES[i].name || r->active.title != REMINDER_FILES[i].title)
        fuzz::broken("a name not from the table");
    return 0;
}
