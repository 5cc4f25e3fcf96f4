// What a sync refuses before it changes anything, because going on would lose reminders:
//
// - A vdir paired with another reminder file (or another data directory). Syncing a
//   second file with it would copy each file's reminders into the other, and tidying up
//   afterwards would erase them everywhere. The pairing is written into the vdir itself
//   (a hidden file that vdirsyncer, which takes only .ics files, never sends), so a lost
//   state file does not lift the guard.
// - A side that was emptied: every item the state knows gone from the vdir, or every
//   reminder from the reminder file (or the file missing). That is far more often an
//   accident (a vdir removed, a file restored from nowhere) than a wish; it goes ahead
//   only when the user says so (--force-delete).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/reminder.h"
#include "platform/files.h"
#include "sync/plan.h"
#include "sync/state.h"

namespace memora::ical {

// The name of the pairing file in the vdir, and of the data directory's own mark: a
// random name the directory keeps wherever it is copied or moved, so a copy of both (a
// backup put back elsewhere) is still a pair, and another directory never is.
inline constexpr const char* PAIRING_FILE = ".memora-ical-pairing";
inline constexpr const char* DIRECTORY_MARK = ".memora-ical-sync.id";

struct Pairing {
    std::string directory_id;    // the data directory's mark
    std::filesystem::path path;  // where the directory was when paired, for messages
    std::string file;            // the reminder file's name, "Personal.Dat"
};

// The pairing file's text, and back (nothing for a text that is not one).
std::string format_pairing(const Pairing& p);
std::optional<Pairing> parse_pairing(const std::string& text);

// The data directory's mark, made when it has none.
std::string directory_mark(platform::Files& data_files);

// Checks that the vdir may be synced with `wanted` and records the pairing when the vdir
// has none yet. `files_with_state` are the reminder files of the data directory that hold
// a state for this vdir (a vdir synced before pairings were recorded belongs to those).
// Failure naming the file the vdir belongs to and what to do.
void check_pairing(const std::filesystem::path& vdir, const Pairing& wanted,
                   const std::vector<std::string>& files_with_state);

// Which side the state knows that is now emptied, for the refusal: a line to print, or
// nothing when neither is. `file_missing` is true when the reminder file is not there.
std::optional<std::string> emptied_side(const std::vector<SyncEntry>& entries,
                                        const std::vector<MemoraItem>& memora,
                                        const std::vector<VdirItem>& vdir, bool file_missing,
                                        const std::string& file_name, double today);

}  // namespace memora::ical
