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

}  // namespace

SyncReport run_sync(DataDir& data, const std::filesystem::path& vdir_path, double today,
                    std::time_t stamp, const SyncOptions& options) {
    data.lock_for_writing();
    Vdir vdir(vdir_path);
    const std::string& file_name = data.active().name;
    std::vector<std::string> files_with_state;
    for (const ReminderFile& f : REMINDER_FILES) {
        const std::string name = f.name;
        if (data.files().exists(state_file_name(name, vdir.path())))
            files_with_state.push_back(name);
    }
    check_pairing(vdir.path(), {directory_mark(data.files()), data.path(), file_name},
                  files_with_state);
    vdir.sweep_temporaries();
    const std::string state_name = state_file_name(file_name, vdir.path());
    const SyncState state = load_state(data.files(), state_name);
    const bool file_missing = !data.files().exists(file_name);
    ReminderBook book = data.load();
    ReminderTable& table = *book.table;

    std::vector<MemoraItem> memora;
    for (int slot = 1; slot <= book.count; ++slot)
        if (is_synced(table[slot])) memora.push_back({slot, fingerprint_of(table[slot])});
    VdirReader reader(vdir, state.entries, data.config(), today);
    if (const auto emptied =
            emptied_side(state.entries, memora, reader.items(), file_missing, file_name, today);
        emptied && !options.force_delete)
        throw Failure{"sync refused: " + *emptied +
                      "; that looks like an accident, so nothing was erased on the other side. "
                      "If it was meant, sync once with --force-delete (docs/sync.md)"};

    PlanInput in;
    in.today = today;
    in.entries = &state.entries;
    in.memora = &memora;
    in.vdir = &reader.items();
    in.import = [&](const std::string& href) -> const ItemImport& { return reader.import(href); };
    in.describe = [&](int slot) { return cp437_to_utf8(table[slot].note1); };
    in.change_occurrence = [&](const std::string& href, const Fingerprint& held, int slot) {
        return change_occurrence(reader.bytes(href), held.date, slot ? &table[slot] : nullptr, href,
                                 data.config(), today, stamp);
    };
    SyncPlan plan = plan_sync(in);

    SyncReport report;
    report.notes = plan.notes;
    std::vector<bool> keep(plan.entries.size(), true);

    // What each item was when the plan was made: a step whose item changed since (a
    // vdirsyncer run at the same time) is left out, its entry as before, so the next sync
    // sees the change and keeps both sides.
    std::unordered_map<std::string, std::string> listed;
    for (const VdirItem& v : reader.items()) listed[v.file.href] = v.file.etag;
    auto entry_before = [&](const std::string& href) -> const SyncEntry* {
        for (const SyncEntry& e : state.entries)
            if (e.href == href) return &e;
        return nullptr;
    };
    std::vector<SyncEntry> restored;
    auto left_for_later = [&](const std::string& href) {
        report.notes.push_back(href + " changed while this sync ran; the next sync takes it up");
        if (const SyncEntry* e = entry_before(href)) restored.push_back(*e);
    };

    // 1. New and changed items: the reminder file still holds every reminder they come from.
    std::vector<Vdir::Out> items;
    for (const ItemWrite& w : plan.writes) {
        const Reminder& r = table[w.slot];
        std::string text =
            !w.text.empty() ? w.text
            : w.over ? item_text_over(reader.bytes(w.href), r, w.uid, data.config(), today, stamp)
                     : item_text(r, w.uid, today, stamp);
        items.push_back({w.href, std::move(text), listed.count(w.href) ? listed[w.href] : ""});
    }
    const auto etags = vdir.write(items);
    for (std::size_t i = 0; i < plan.writes.size(); ++i) {
        SyncEntry& e = plan.entries[plan.writes[i].entry];
        if (!etags[i]) {
            keep[plan.writes[i].entry] = false;
            left_for_later(items[i].href);
            continue;
        }
        e.etag = *etags[i];
        e.item_hash = fnv1a(items[i].bytes) | 1;
        ++report.written;
    }
    if (!plan.writes.empty()) vdir.sync_directory();

    // 2. The reminder file: erased slots out, the vdir's reminders in, as far as 600 go.
    if (!plan.erase_slots.empty() || !plan.adds.empty()) {
        for (int slot : plan.erase_slots) table[slot].date = 0;
        report.erased = static_cast<int>(plan.erase_slots.size());
        book.count = sort_and_compact(table, book.count);
        // A file emptied keeps memora's one blank record, unless reminders come in.
        if (!plan.adds.empty() && book.count == 1 && table[1].date < 1) book.count = 0;
        for (const ReminderAdd& a : plan.adds) {
            if (book.count >= MAXSLOTS) {
                // Not recorded, so the next sync offers the item again.
                keep[a.entry] = false;
                ++report.waiting;
                continue;
            }
            table[++book.count] = a.rem;
            ++report.added;
        }
        data.save(book);
    }
    if (report.waiting > 0)
        report.notes.push_back(std::to_string(report.waiting) + " item(s) wait in the vdir: " +
                               data.active().name + " holds 600 reminders");

    // 3. Items whose reminders were erased in memora.
    for (const std::string& href : plan.removes) {
        if (vdir.remove(href, listed[href]))
            ++report.removed;
        else
            left_for_later(href);
    }
    if (!plan.removes.empty()) vdir.sync_directory();

    // 4. The state, last: until it is written the next sync sees the old one and finds
    // the steps above done by their contents.
    SyncState next;
    next.vdir = vdir.path().string();
    for (std::size_t i = 0; i < plan.entries.size(); ++i)
        if (keep[i]) next.entries.push_back(std::move(plan.entries[i]));
    for (SyncEntry& e : restored) next.entries.push_back(std::move(e));
    report.state_written = format_state(next) != format_state(state) || state.vdir != next.vdir;
    if (report.state_written) save_state(data.files(), state_name, next);
    return report;
}

}  // namespace memora::ical
