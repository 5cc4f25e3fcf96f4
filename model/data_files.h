// Which files of a directory are memora's data: the settings, the active file's record and
// the reminder files. An install copies the distribution over everything else in the
// target, never over these.
#pragma once
#include <string>

namespace memora {

// MEMORA.CFG, ActFile.Dat and any .Dat file (the four reminder files, and whatever else
// the user keeps under that ending), matched without regard to case as memora matches
// its file names.
bool is_data_file_name(const std::string& name);

}  // namespace memora
