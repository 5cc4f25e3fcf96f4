// "Memora.CFG" from any bytes through start-up's reading with its trap: no crash, and
// every value in force afterwards is one the drawings and formats can use.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/config.h"
#include "core/run.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/files.h"
#include "tests/reliability/fuzz/fuzz_support.h"
#include "tests/reliability/headless.h"

using namespace memora;

namespace {
bool colour(int v) { return v >= 0 && v <= 15; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static reliability::HeadlessPlatform io(std::make_unique<platform::Files>(fuzz::scratch_dir()));
    fuzz::put_file("Memora.CFG", data, size);
    // One run for every input (a run is large); each input sets what it reads.
    static auto r = std::make_unique<Run>(io);
    {
        ConfigBuffer buffer{};
        CFGDEFAULTS(*r, buffer);
        try {
            CFGREAD(*r, buffer);
        } catch (const RuntimeError&) {
        }
    }
    try {
        CFGSTARTUP(*r);
    } catch (const EndProgram&) {
        fuzz::broken("the defaults could not be written");
    }
    const Config& c = r->cfg;
    if (!colour(c.BORDERFG) || !colour(c.BORDERBG) || !colour(c.SCREENFG) || !colour(c.SCREENBG) ||
        !colour(c.DATAFG))
        fuzz::broken("an unusable colour in force");
    if ((c.MOVEBORDER != 0 && c.MOVEBORDER != 1) || (c.TIMEFMT != 12 && c.TIMEFMT != 24) ||
        (c.DATEFMT != 0 && c.DATEFMT != 1))
        fuzz::broken("an unusable setting in force");
    return 0;
}
