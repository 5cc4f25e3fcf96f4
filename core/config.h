// The eight settings and "Memora.CFG".
#pragma once
#include <array>

#include "core/run.h"

namespace memora {

// The reading buffer: places 1..10.
using ConfigBuffer = std::array<int, 11>;

void CFGDEFAULTS(Run& r, ConfigBuffer& buffer);
// Reads "Memora.CFG" into the buffer; throws RuntimeError when it cannot (missing file,
// a bad number, an eleventh number).
void CFGREAD(Run& r, ConfigBuffer& buffer);
void CFGWRITE(Run& r);
// Start-up's reading: defaults, the file, places 1..8 into the values; a file that cannot
// be read is replaced by the defaults (a failure to write that ends the program).
void CFGSTARTUP(Run& r);

}  // namespace memora
