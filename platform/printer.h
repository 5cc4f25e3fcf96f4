// The printer: a report's bytes go as one job to the system's print spooler (CUPS's lp,
// started without a shell, for the default printer).
#pragma once
#include <string>

namespace memora::platform {

// Sends the bytes unchanged as one print job to the default printer. Failures throw
// RuntimeError: 24 (time-out) when there is no spooler to start or it stops answering for
// a minute, 27 (check printer) when it knows no default printer, 57 (device I/O error)
// when it refuses the job or does not take all of it.
void spool_print_job(const std::string& bytes);

}  // namespace memora::platform
