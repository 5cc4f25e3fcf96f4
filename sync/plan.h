// The three-way comparison at the heart of a sync: what was last synced (the state),
// the reminder file now and the vdir now give the steps that bring both sides level.
// Pure: no files are touched here, so every case can be tested with plain values.
//
// The rules, in short (docs/sync.md has them for users):
// - A reminder is known by its export identity and content hash (Fingerprint). A change
//   that keeps the identity (warning, temporary delete) updates the item. An edit that
//   changes it (note, time, kind, date) updates the item too when the old and the new
//   reminder resemble each other and nothing else does; otherwise it is an erase and an
//   add: the old item goes, a new one comes.
// - A change beats an erase, on either side. Both sides changed: the vdir's version
//   becomes the item's, and memora's version is written as an item of its own and kept
//   in memora too. Nothing is lost.
// - A one-time reminder whose date passed (memora turned it into a past-occurrence copy,
//   or dropped the copy) has not been erased: its item stays.
// - An item memora holds only approximately ("foreign") is never written or removed:
//   an edit in memora becomes an item of its own; an erase in memora dismisses the
//   occurrence, and the item's next occurrence comes in once that date has passed.
// - Items that were already applied by a sync that was killed are recognised by their
//   contents: a new item and a new reminder with equal fingerprints are paired, never
//   copied again. So the steps may run in any order and a killed sync is finished by
//   the next.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/reminder.h"
#include "sync/state.h"
#include "sync/vdir.h"

namespace memora::ical {

// A live reminder of the file (no past-occurrence copy, no empty slot).
struct MemoraItem {
    int slot = 0;
    Fingerprint fp;
};

// A vdir item now, with the hash of its bytes when they were read (0 when not read).
struct VdirItem {
    VdirFile file;
    std::uint64_t bytes_hash = 0;
};

// A vdir item read as a reminder.
struct ItemImport {
    bool usable = false;   // memora can hold it (as itself, or as its next occurrence)
    bool foreign = false;  // only its next occurrence, or texts cut on the way
    Reminder rem;
    Fingerprint fp;
    std::string uid;
    std::string why;  // what memora made of it, for the user ("" when nothing to say)
};

// A new or rewritten vdir item from a reminder of the file.
struct ItemWrite {
    std::string href;
    std::string uid;
    int slot = 0;
    int entry = 0;      // the state entry that records it
    bool over = false;  // over an item that is there (its other properties are kept)
    std::string text;   // the item's text when the plan made it already (a series changed)
};

// A series item with one occurrence erased or changed (sync/series_write.h): its new text
// and what memora reads from it.
struct SeriesChange {
    std::string text;
    ItemImport reads;
};

// A reminder to add to the file, bound to a state entry.
struct ReminderAdd {
    Reminder rem;
    int entry = 0;
};

struct SyncPlan {
    std::vector<ItemWrite> writes;
    std::vector<std::string> removes;  // hrefs
    std::vector<int> erase_slots;
    std::vector<ReminderAdd> adds;
    std::vector<SyncEntry> entries;  // the state once every step is done
    std::vector<std::string> notes;  // one line each for the user
};

struct PlanInput {
    double today = 0;
    const std::vector<SyncEntry>* entries = nullptr;
    const std::vector<MemoraItem>* memora = nullptr;
    const std::vector<VdirItem>* vdir = nullptr;
    // The item at href read as a reminder; called only for items that changed or are new,
    // or whose occurrence passed.
    std::function<const ItemImport&(const std::string& href)> import;
    // The reminder at a slot, for names in notes.
    std::function<std::string(int slot)> describe;
    // The series item at href with the occurrence memora held (on `held`'s date) changed
    // into the reminder at `slot`, or erased (slot 0); nothing when that cannot be written
    // into the item (it is no series, or the reminder is no longer one occurrence).
    std::function<std::optional<SeriesChange>(const std::string& href, const Fingerprint& held,
                                              int slot)>
        change_occurrence;
};

SyncPlan plan_sync(const PlanInput& in);

}  // namespace memora::ical
