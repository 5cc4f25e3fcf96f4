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
#include <string>

#include "model/numbers.h"
#include "model/reminder_file.h"
#include "platform/platform.h"

namespace memora {

struct Run;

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
