// The printer: a report's bytes go as one job to the system's print spooler.
#pragma once
#include <string>

namespace memora::platform {

// Sends the bytes as one print job to the default printer; a missing spooler, a refused
// job or a failed write throws RuntimeError 24 (time-out), 27 (check printer) or
// 57 (device I/O error).
void spool_print_job(const std::string& bytes);

}  // namespace memora::platform
