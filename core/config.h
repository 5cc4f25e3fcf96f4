// The eight settings and "Memora.CFG": their defaults, reading, writing, and start-up's
// reading with its trap (a file that cannot be read is replaced by the defaults).
#pragma once
#include "model/config_file.h"

namespace memora {

struct Run;

void CFGDEFAULTS(Run& r, ConfigBuffer& buffer);
// Reads "Memora.CFG" into the buffer; throws RuntimeError when it cannot (missing file,
// a bad number, an eleventh number).
void CFGREAD(Run& r, ConfigBuffer& buffer);
// Writes the eight values to "MEMORA.CFG" (the existing file of any name case is replaced).
void CFGWRITE(Run& r);
// Start-up's reading: defaults, the file, places 1..8 into the values; a file that cannot
// be read is replaced by the defaults (a failure to write that ends the program:
// EndProgram with its error number). A value no drawing or format can use takes its
// default for the run; the file is not rewritten for it.
void CFGSTARTUP(Run& r);

}  // namespace memora
