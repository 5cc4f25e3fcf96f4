// What the last sync left in step: one entry per vdir item that a sync has seen, with the
// item as it was on disk and the reminder it stands for as it was in the reminder file.
// The state is memora-ical's own file in the data directory (memora never reads it); it
// is replaced atomically, so an interrupted sync leaves the previous state whole.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ical/hash.h"
#include "platform/files.h"

namespace memora::ical {

// A reminder as sync compares it: the identity the export gives it and a hash of what a
// user sees of it. Dates moved on by memora's update pass change neither (the hash holds
// each kind's rule phase, not the date), so the pass never looks like an edit.
struct Fingerprint {
    std::string key;         // reminder_uid of the reminder
    std::uint64_t hash = 0;  // kind, rule phase, time, unmarked warning, notes
    double td = 0;           // the date a temporary delete skips; 0 when "ON"
    double date = 0;         // its date (a one-time reminder's date says when it has passed)
    bool one_time = false;
    // Resemblance, for telling an edit from an erase and an add: a hash of the kind and
    // the notes, and one of the kind, the rule phase and the time. An edit keeps one.
    std::uint64_t what = 0, when = 0;
    bool operator==(const Fingerprint& o) const {
        return key == o.key && hash == o.hash && td == o.td;
    }
};

// One vdir item as last synced, and the reminder bound to it.
struct SyncEntry {
    std::string href;             // the item's file name in the vdir
    std::string item_uid;         // its UID
    std::string etag;             // the file's inode, modification time and size
    std::uint64_t item_hash = 0;  // a hash of its bytes
    Fingerprint rem;              // the bound reminder; key "" when none is bound ("parked")
    // The item is one memora cannot express exactly (its reminder is only the next
    // occurrence, or its texts were cut): memora never writes it.
    bool foreign = false;
    // A parked entry is looked at again after this day (its occurrence was dismissed in
    // memora, or passed); 0 = only when the item changes.
    double recheck_after = 0;

    bool parked() const { return rem.key.empty(); }
    bool operator==(const SyncEntry&) const = default;
};

struct SyncState {
    std::string vdir;  // the vdir this state belongs to, as an absolute path
    std::vector<SyncEntry> entries;
};

// The state file's name for a reminder file and a vdir: a hidden name, one per pair, so
// one reminder file may be kept in step with more than one vdir.
std::string state_file_name(const std::string& reminder_file, const std::filesystem::path& vdir);

// The state file's text, and back. parse_state throws Failure naming the fault for a text
// that is not a whole state file of this version.
std::string format_state(const SyncState& state);
SyncState parse_state(const std::string& text, const std::string& name);

// Reads the state: a missing file is an empty state (a first sync).
SyncState load_state(platform::Files& files, const std::string& name);
// Replaces the state file atomically (nothing is written when the bytes are the same).
void save_state(platform::Files& files, const std::string& name, const SyncState& state);

}  // namespace memora::ical
