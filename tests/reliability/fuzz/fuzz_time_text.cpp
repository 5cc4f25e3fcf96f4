// The edit screen's time reader (TXT2TIME) on a scripted machine, in both hour formats:
// any text is refused with its message or gives a time of day, and the time text made
// from that time reads back to the same minute.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/run.h"
#include "editing/time_entry.h"
#include "model/reminder.h"
#include "platform/script/script_platform.h"
#include "tests/reliability/fuzz/fuzz_support.h"

using namespace memora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::script::ScriptPlatform io;
    if (size == 0) return 0;
    // One run for every input (a run is large); each input sets what it reads.
    static auto r = std::make_unique<Run>(io);
    r->cfg.TIMEFMT = (data[0] & 1) ? 24 : 12;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!TXT2TIME(*r, text)) return 0;
    const float f = r->CURREM.timeFraction;
    if (!(f >= 0 && f < 1)) fuzz::broken("a time outside the day");
    const long minute = std::lround(f * 1440.0);
    const std::string shown = time_text(f, r->cfg.TIMEFMT);
    if (f > 0 && shown.empty()) fuzz::broken("a time without a text");
    if (!shown.empty()) {
        r->CURREM.timeFraction = 0;
        if (!TXT2TIME(*r, shown)) fuzz::broken("the time text is refused");
        if (std::lround(r->CURREM.timeFraction * 1440.0) != minute)
            fuzz::broken("the time text reads back to another minute");
    }
    return 0;
}
