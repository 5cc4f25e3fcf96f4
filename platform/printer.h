// The printer: a report's bytes go as one job to the system's print spooler (CUPS's lp,
// started without a shell, for the default printer), as UTF-8 text.
#pragma once
#include <string>

namespace memora::platform {

// The report as the spooler reads it: the program makes code page 437, as a PC printer
// takes it, and a spooler's text queue reads UTF-8. Codes below 128 are ASCII and stay as
// they are (the line ends and form feeds among them); 128 and up become their glyphs, the
// same ones the terminal shows.
std::string spool_text(const std::string& cp437);

// Sends the report (code page 437), as spool_text gives it, as one UTF-8 plain-text job to
// the default printer. Failures throw RuntimeError: 24 (time-out) when there is no spooler
// to start or it stops answering for a minute, 27 (check printer) when it knows no default
// printer, 57 (device I/O error) when it refuses the job or does not take all of it.
void spool_print_job(const std::string& report);

}  // namespace memora::platform
