// "MEMORA.CFG": the eight settings as number lines. Reading fills a buffer of ten places
// (a file may hold up to ten numbers; an eleventh does not fit), writing puts the eight
// values in file order.
#pragma once
#include <array>
#include <string>

#include "model/reminder.h"
#include "platform/files.h"

namespace memora {

// "Memora.CFG" and "MEMORA.CFG" are one file. Names are matched without regard to case,
// but an exact match comes first, so reading and writing go through the one spelling:
// with two spellings in one directory, a save under one name and a read of the other
// would lose every saved change.
inline constexpr const char* CFG_NAME = "MEMORA.CFG";

// The reading buffer: places 1..10 (place 0 unused).
using ConfigBuffer = std::array<int, 11>;

// The defaults in places 1..8, the rest 0.
ConfigBuffer config_default_buffer();
// Reads the file's numbers into the buffer; RuntimeError when it cannot (missing file, a
// bad number, an eleventh number). Places the file does not reach keep their values.
void read_config_buffer(platform::Files& files, ConfigBuffer& buffer);
// The eight values from places 1..8; a value no drawing or format could use takes its
// default (the file keeps what the user wrote).
Config config_from_buffer(const ConfigBuffer& buffer);
// The file's bytes for the eight values.
std::string config_file_bytes(const Config& cfg);
// The settings in force for a program that never writes them: the file's values, or the
// defaults when it cannot be read.
Config read_config(platform::Files& files);

}  // namespace memora
