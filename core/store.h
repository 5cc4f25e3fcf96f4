// The reminder table and its files: load, save, sort-and-compact, blanking a slot, the
// active-file record and the "Clear Data Base" purge. Every change rewrites the whole
// reminder file (atomically, see platform/files.h).
#pragma once
#include <optional>
#include <string>

#include "core/run.h"

namespace memora {

// The number text of the files: sign blank or "-", the shortest digits at this many
// significant digits, no zero before the point, an exponent when needed, one trailing blank.
std::string number_text(double value, int digits);
// Reads a number line as the files hold it (blanks around it allowed); nothing if bad.
std::optional<double> parse_number(const std::string& line);

// The reminder file's bytes for slots 1..count.
std::string format_reminder_file(const ReminderTable& table, int count);
// Parses a whole reminder file into `table`; returns the record count, or throws
// RuntimeError (62 a file ending inside a record, 13 a bad number line, 7 over 600 records).
int parse_reminder_file(const std::string& bytes, ReminderTable& table);

void LOADREMS(Run& r);
void SAVEREMS(Run& r);
void SORTSAVE(Run& r);
void CLRSLOT(Run& r, int slot);
// Sets r.active from "ActFile.Dat" (its index decides; Personal.Dat when missing or bad).
void READACTFILE(Run& r);
void WRITEACTFILE(Run& r, const std::string& name, int index);
void PURGEALL(Run& r);

}  // namespace memora
