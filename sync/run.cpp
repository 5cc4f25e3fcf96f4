// Carrying out a sync.
#include "sync/run.h"

#include <unordered_map>

#include "ical/text.h"
#include "model/reminder_file.h"
#include "sync/guards.h"
#include "sync/item.h"
#include "sync/plan.h"
#include "sync/series_write.h"
#include "sync/state.h"
#include "sync/vdir.h"

namespace memora::ical {

namespace {

// The vdir's items, with the bytes of those the state does not know as they are; an
// item whose etag is as last synced is not read at all, which keeps a sync with nothing
// to do quick.
class VdirReader {
  public:
    VdirReader(Vdir& vdir, const std::vector<SyncEntry>& entries, const Config& cfg, double today)
        : vdir_(vdir), cfg_(cfg), today_(today) {
        std::unordered_map<std::string, const SyncEntry*> known;
        for (const SyncEntry& e : entries) known[e.href] = &e;
        for (const VdirFile& f : vdir.list()) {
            VdirItem item{f, 0};
            const auto it = known.find(f.href);
            if (it == known.end() || it->second->etag != f.etag) {
                std::string& bytes = bytes_[f.href];
                bytes = vdir.read(f.href);
                item.bytes_hash = fnv1a(bytes) | 1;  // never 0, which means "not read"
            }
            items_.push_back(std::move(item));
        }
    }

    const std::vector<VdirItem>& items() const { return items_; }

    // The item's bytes, read once.
    const std::string& bytes(const std::string& href) {
        auto b = bytes_.find(href);
        if (b == bytes_.end()) b = bytes_.emplace(href, vdir_.read(href)).first;
        return b->second;
    }

    const ItemImport& import(const std::string& href) {
        auto it = imports_.find(href);
        if (it != imports_.end()) return it->second;
        return imports_.emplace(href, read_item(bytes(href), href, cfg_, today_)).first->second;
    }

  private:
    Vdir& vdir_;
    const Config& cfg_;
    double today_;
    std::vector<VdirItem> items_;
    std::unordered_map<std::string, std::string> bytes_;
    std::unordered_map<std::string, ItemImport> imports_;
};

// A vdir paired with another reminder file, or with another data directory, is refused
// before anything is read or written.
void refuse_a_foreign_pairing(DataDir& data, const Vdir& vdir) {
    std::vector<std::string> files_with_state;
    for (const ReminderFile& f : REMINDER_FILES) {
        const std::string name = f.name;
        if (data.files().exists(state_file_name(name, vdir.path())))
            files_with_state.push_back(name);
    }
    check_pairing(vdir.path(), {directory_mark(data.files()), data.path(), data.active().name},
                  files_with_state);
}

// The reminders of the file that a sync carries to the vdir.
std::vector<MemoraItem> synced_reminders(const ReminderBook& book) {
    std::vector<MemoraItem> memora;
    const ReminderTable& table = *book.table;
    for (int slot = 1; slot <= book.count; ++slot)
        if (is_synced(table[slot])) memora.push_back({slot, fingerprint_of(table[slot])});
    return memora;
}

// One sync under way: the state, the reminder file and the vdir as read at its start, the
// plan made from them, and its steps carried out one phase after the other.
class SyncRun {
  public:
    SyncRun(DataDir& data, Vdir& vdir, double today, std::time_t stamp)
        : data_(data),
          vdir_(vdir),
          today_(today),
          stamp_(stamp),
          state_name_(state_file_name(data.active().name, vdir.path())),
          state_(load_state(data.files(), state_name_)),
          file_missing_(!data.files().exists(data.active().name)),
          book_(data.load()),
          table_(*book_.table),
          memora_(synced_reminders(book_)),
          reader_(vdir, state_.entries, data.config(), today) {}

    // Every item of the last sync gone from one side looks like an accident: refused,
    // unless the user says it was meant.
    void refuse_an_emptied_side(bool force_delete) {
        const auto emptied = emptied_side(state_.entries, memora_, reader_.items(), file_missing_,
                                          data_.active().name, today_);
        if (emptied && !force_delete)
            throw Failure{"sync refused: " + *emptied +
                          "; that looks like an accident, so nothing was erased on the other "
                          "side. If it was meant, sync once with --force-delete (docs/sync.md)"};
    }

    void make_plan() {
        PlanInput in;
        in.today = today_;
        in.entries = &state_.entries;
        in.memora = &memora_;
        in.vdir = &reader_.items();
        in.import = [&](const std::string& href) -> const ItemImport& {
            return reader_.import(href);
        };
        in.describe = [&](int slot) { return cp437_to_utf8(table_[slot].note1); };
        in.change_occurrence = [&](const std::string& href, const Fingerprint& held, int slot) {
            return change_occurrence(reader_.bytes(href), held.date, slot ? &table_[slot] : nullptr,
                                     href, data_.config(), today_, stamp_);
        };
        plan_ = plan_sync(in);
        report_.notes = plan_.notes;
        keep_.assign(plan_.entries.size(), true);
        for (const VdirItem& v : reader_.items()) listed_[v.file.href] = v.file.etag;
    }

    // New and changed items first: the reminder file still holds every reminder they come
    // from.
    void write_items() {
        std::vector<Vdir::Out> items;
        for (const ItemWrite& w : plan_.writes) {
            const Reminder& r = table_[w.slot];
            std::string text = !w.text.empty() ? w.text
                               : w.over        ? item_text_over(reader_.bytes(w.href), r, w.uid,
                                                                data_.config(), today_, stamp_)
                                               : item_text(r, w.uid, today_, stamp_);
            items.push_back(
                {w.href, std::move(text), listed_.count(w.href) ? listed_[w.href] : ""});
        }
        const auto etags = vdir_.write(items);
        for (std::size_t i = 0; i < plan_.writes.size(); ++i) {
            SyncEntry& e = plan_.entries[plan_.writes[i].entry];
            if (!etags[i]) {
                keep_[plan_.writes[i].entry] = false;
                left_for_later(items[i].href);
                continue;
            }
            e.etag = *etags[i];
            e.item_hash = fnv1a(items[i].bytes) | 1;
            ++report_.written;
        }
        if (!plan_.writes.empty()) vdir_.sync_directory();
    }

    // The reminder file: erased slots out, the vdir's reminders in, as far as 600 go.
    void update_reminder_file() {
        if (!plan_.erase_slots.empty() || !plan_.adds.empty()) {
            for (int slot : plan_.erase_slots) table_[slot].date = 0;
            report_.erased = static_cast<int>(plan_.erase_slots.size());
            book_.count = sort_and_compact(table_, book_.count);
            // A file emptied keeps memora's one blank record, unless reminders come in.
            if (!plan_.adds.empty() && book_.count == 1 && table_[1].date < 1) book_.count = 0;
            for (const ReminderAdd& a : plan_.adds) {
                if (book_.count >= MAXSLOTS) {
                    // Not recorded, so the next sync offers the item again.
                    keep_[a.entry] = false;
                    ++report_.waiting;
                    continue;
                }
                table_[++book_.count] = a.rem;
                ++report_.added;
            }
            data_.save(book_);
        }
        if (report_.waiting > 0)
            report_.notes.push_back(std::to_string(report_.waiting) +
                                    " item(s) wait in the vdir: " + data_.active().name +
                                    " holds 600 reminders");
    }

    // The items whose reminders were erased in memora.
    void remove_items() {
        for (const std::string& href : plan_.removes) {
            if (vdir_.remove(href, listed_[href]))
                ++report_.removed;
            else
                left_for_later(href);
        }
        if (!plan_.removes.empty()) vdir_.sync_directory();
    }

    // The state, last: until it is written the next sync sees the old one and finds the
    // steps above done by their contents.
    void record_state() {
        SyncState next;
        next.vdir = vdir_.path().string();
        for (std::size_t i = 0; i < plan_.entries.size(); ++i)
            if (keep_[i]) next.entries.push_back(std::move(plan_.entries[i]));
        for (SyncEntry& e : restored_) next.entries.push_back(std::move(e));
        report_.state_written =
            format_state(next) != format_state(state_) || state_.vdir != next.vdir;
        if (report_.state_written) save_state(data_.files(), state_name_, next);
    }

    SyncReport report() { return std::move(report_); }

  private:
    // A step whose item changed since the plan was made (a vdirsyncer run at the same
    // time) is left out, its entry as before, so the next sync sees the change and keeps
    // both sides.
    void left_for_later(const std::string& href) {
        report_.notes.push_back(href + " changed while this sync ran; the next sync takes it up");
        for (const SyncEntry& e : state_.entries)
            if (e.href == href) {
                restored_.push_back(e);
                return;
            }
    }

    DataDir& data_;
    Vdir& vdir_;
    double today_;
    std::time_t stamp_;
    std::string state_name_;
    SyncState state_;
    bool file_missing_;
    ReminderBook book_;
    ReminderTable& table_;
    std::vector<MemoraItem> memora_;
    VdirReader reader_;
    SyncPlan plan_;
    SyncReport report_;
    std::vector<bool> keep_;  // per planned entry: recorded in the state
    std::unordered_map<std::string, std::string> listed_;  // each item's etag when planned
    std::vector<SyncEntry> restored_;  // entries kept as before, for steps left for later
};

}  // namespace

SyncReport run_sync(DataDir& data, const std::filesystem::path& vdir_path, double today,
                    std::time_t stamp, const SyncOptions& options) {
    data.lock_for_writing();
    Vdir vdir(vdir_path);
    refuse_a_foreign_pairing(data, vdir);
    vdir.sweep_temporaries();
    SyncRun run(data, vdir, today, stamp);
    run.refuse_an_emptied_side(options.force_delete);
    run.make_plan();
    // In the order that a kill at any moment cannot spoil (sync/run.h).
    run.write_items();
    run.update_reminder_file();
    run.remove_items();
    run.record_state();
    return run.report();
}

}  // namespace memora::ical
