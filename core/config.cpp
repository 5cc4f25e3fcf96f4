// The eight settings and "Memora.CFG": start-up's reading with its trap. The file's form
// is the model's (model/config_file.h).
#include "core/config.h"

#include <string>

#include "core/run.h"
#include "model/config_file.h"
#include "model/reminder.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace memora {

void CFGDEFAULTS(Run& r, ConfigBuffer& buffer) {
    r.cfg = Config{};
    buffer = config_default_buffer();
}

void CFGREAD(Run& r, ConfigBuffer& buffer) { read_config_buffer(r.io.files(), buffer); }

void CFGWRITE(Run& r) { r.io.files().replace(CFG_NAME, config_file_bytes(r.cfg)); }

void CFGSTARTUP(Run& r) {
    ConfigBuffer buffer{};
    CFGDEFAULTS(r, buffer);
    try {
        CFGREAD(r, buffer);
    } catch (const RuntimeError&) {
        // Whatever was read is dropped: the defaults are in force and written.
        CFGDEFAULTS(r, buffer);
        try {
            CFGWRITE(r);
        } catch (const RuntimeError& e) {
            r.store.endReason = std::string("cannot write ") + CFG_NAME;
            throw EndProgram{e.number};
        }
        return;
    }
    r.cfg = config_from_buffer(buffer);
}

}  // namespace memora
