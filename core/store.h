// The reminder table and its files: load, save, sort-and-compact, blanking a slot, the
// active-file record and the "Clear Data Base" purge. Every change rewrites the whole
// reminder file (atomically, see platform/files.h).
//
// Safety rules kept here (r.store):
// - a load parses the whole file into a new table and takes it only when every record
//   parsed; a file that failed to load is never saved over (loadFailed);
// - after a save or load has failed, nothing is written, and a failed file is not read
//   again, before the user's next key or click (holdSaves, cleared by MAINKEYS), so the
//   general trap's redraw reaches the main screen instead of failing for ever.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run.h"
#include "platform/platform.h"

namespace memora {

// The number text of the files: sign blank or "-", the shortest digits at this many
// significant digits, no zero before the point, an exponent when needed, one trailing blank.
std::string number_text(double value, int digits);
// Reads a number line as the files hold it (blanks around it allowed); nothing if bad.
std::optional<double> parse_number(std::string_view line);
// A number line rounded to the nearest integer (an exact half to the even neighbour) as a
// 16-bit integer; RuntimeError 13 for a bad number line, 6 for one out of range.
int integer_line(std::string_view line);

// The lines of a text file: LF or CR LF ends a line, the last line may lack one, and a
// DOS end-of-file mark (^Z) at the very end is dropped. Trailing empty lines are kept.
std::vector<std::string> file_lines(const std::string& bytes);
// The same lines as views into `bytes`, for readers that copy only what they keep.
std::vector<std::string_view> file_line_views(std::string_view bytes);

// The reminder file's bytes for slots 1..count.
std::string format_reminder_file(const ReminderTable& table, int count);
// Parses a whole reminder file into `table`; returns the record count, or throws
// RuntimeError (62 a file ending inside a record, 13 a bad number line, 6 a number out of
// range, 7 over 600 records). Empty lines after the last record are ignored.
int parse_reminder_file(const std::string& bytes, ReminderTable& table);

void LOADREMS(Run& r);
void SAVEREMS(Run& r);
void SORTSAVE(Run& r);
void CLRSLOT(Run& r, int slot);
// Sets r.active from "ActFile.Dat" (its index decides; Personal.Dat when missing or bad).
void READACTFILE(Run& r);
void WRITEACTFILE(Run& r, const std::string& name, int index);
void PURGEALL(Run& r);

// Waits for a key while the time of day (hh:mm:ss) runs at row 1, column 52 in the colour
// in force; the boxes that wait for Alt-C or Esc use it. Mouse presses meanwhile are
// dropped, so they cannot act later on the main screen.
platform::Key wait_key_showing_time(Run& r);

}  // namespace memora
