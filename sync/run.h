// One sync of a reminder file with a vdir: the state, the file and the vdir read, the
// plan made (plan.h) and carried out in an order that a kill at any moment cannot
// spoil: the vdir's new items first, then the reminder file, then the removals from the
// vdir, and the state last. Whatever was done before a kill is found again by content at
// the next sync (see plan.h), so nothing is lost and nothing is doubled.
#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ical/data_dir.h"

namespace memora::ical {

struct SyncReport {
    int written = 0;  // items written to the vdir
    int removed = 0;  // items removed from it
    int added = 0;    // reminders added to the file
    int erased = 0;   // reminders erased from it
    int waiting = 0;  // items that did not fit into a full reminder file
    bool state_written = false;
    std::vector<std::string> notes;
};

struct SyncOptions {
    // Go on when every item of the last sync is gone from one side (sync/guards.h),
    // erasing them on the other.
    bool force_delete = false;
};

// Syncs the data directory's active reminder file with the vdir, under the run lock, as
// of the day `today` (a day serial). `stamp` is the DTSTAMP of the items written.
// Failure, before anything is written, for a vdir paired with another reminder file and
// for an emptied side without `force_delete`.
SyncReport run_sync(DataDir& data, const std::filesystem::path& vdir, double today,
                    std::time_t stamp, const SyncOptions& options = {});

}  // namespace memora::ical
