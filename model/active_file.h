// "ActFile.Dat": which of the four reminder files is active. Two lines, the file's name
// exactly as in the table and its index as a number text, each ended by CR LF.
#pragma once
#include <string>

#include "model/reminder.h"
#include "platform/files.h"

namespace memora {

inline constexpr const char* ACTFILE_NAME = "ActFile.Dat";

// The active file the record names: its index decides and the name comes from the fixed
// table, so a name read from the file is never used as a path. A record that is missing
// or bad means Personal.Dat.
ActiveFile read_active_file(platform::Files& files);
// The record's bytes for a file of the table.
std::string active_file_bytes(const std::string& name, int index);
// Replaces the record.
void write_active_file(platform::Files& files, const std::string& name, int index);
// The file of the table at `index`, as the active file (an index outside the table is 0).
ActiveFile reminder_file_at(int index);

}  // namespace memora
