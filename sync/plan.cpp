// The sync plan: the state's entries, the file's reminders and the vdir's items compared.
#include "sync/plan.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "ical/text.h"

namespace memora::ical {

namespace {

std::string hex8(std::uint64_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08llx", static_cast<unsigned long long>(v & 0xffffffffull));
    return buf;
}

// Whether a vdir item is as the entry last saw it: the same file, or (rewritten by
// another program in the meantime) the same bytes.
bool item_unchanged(const VdirItem& v, const SyncEntry& e) {
    return v.file.etag == e.etag || (v.bytes_hash != 0 && v.bytes_hash == e.item_hash);
}

// What happened to an entry's reminder in the file since the last sync (the rows of
// settle_entry's table, in this order).
enum class MemoraState { Same, Changed, Erased, Passed };
// What happened to an entry's item in the vdir (the table's columns).
enum class VdirState { Unchanged, Changed, Gone };

class Planner {
  public:
    explicit Planner(const PlanInput& in) : in_(in) {
        const auto& memora = *in.memora;
        const auto& vdir = *in.vdir;
        memora_claimed_.assign(memora.size(), false);
        vdir_claimed_.assign(vdir.size(), false);
        for (std::size_t i = 0; i < memora.size(); ++i) by_key_[memora[i].fp.key].push_back(i);
        for (std::size_t i = 0; i < vdir.size(); ++i) {
            vdir_index_[vdir[i].file.href] = i;
            hrefs_taken_.insert(vdir[i].file.href);
        }
        for (const SyncEntry& e : *in.entries) {
            uids_taken_.insert(e.item_uid);
            hrefs_taken_.insert(e.href);
        }
    }

    SyncPlan run() {
        const auto& entries = *in_.entries;
        match_reminders();
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const auto it = vdir_index_.find(entries[k].href);
            if (it != vdir_index_.end()) vdir_claimed_[it->second] = true;
        }
        // The items nobody has seen yet: read now, since a new reminder may be one of them
        // already (a killed sync wrote it, or another machine added the same reminder).
        for (std::size_t i = 0; i < in_.vdir->size(); ++i) {
            if (vdir_claimed_[i]) continue;
            const ItemImport& imp = in_.import((*in_.vdir)[i].file.href);
            if (!imp.uid.empty()) uids_taken_.insert(imp.uid);
        }
        pair_edits();
        for (std::size_t k = 0; k < entries.size(); ++k) settle_entry(k);
        for (std::size_t i = 0; i < in_.memora->size(); ++i)
            if (!memora_claimed_[i]) {
                memora_claimed_[i] = true;
                write_new_item(i);
            }
        for (std::size_t i = 0; i < in_.vdir->size(); ++i)
            if (!vdir_claimed_[i]) {
                vdir_claimed_[i] = true;
                take_new_item(i);
            }
        return std::move(plan_);
    }

  private:
    // Same content, or the same but for a temporary delete that memora's update pass has
    // since ended (the skipped date is past and the reminder is on again).
    bool same_content(const Fingerprint& was, const Fingerprint& now) const {
        if (was.key != now.key || was.hash != now.hash) return false;
        return was.td == now.td || (was.td > 0 && was.td < in_.today && now.td == 0);
    }

    // Binds each entry to a reminder with its key: first those whose content is the same,
    // then the rest in order (the same reminder, changed). Reminders may share a key
    // (a reminder added twice), so this is a matching, not a lookup.
    void match_reminders() {
        const auto& entries = *in_.entries;
        match_.assign(entries.size(), -1);
        for (int round = 0; round < 2; ++round) {
            for (std::size_t k = 0; k < entries.size(); ++k) {
                const SyncEntry& e = entries[k];
                if (e.parked() || match_[k] >= 0) continue;
                const auto it = by_key_.find(e.rem.key);
                if (it == by_key_.end()) continue;
                for (std::size_t i : it->second) {
                    if (memora_claimed_[i]) continue;
                    if (round == 0 && !same_content(e.rem, (*in_.memora)[i].fp)) continue;
                    memora_claimed_[i] = true;
                    match_[k] = static_cast<int>(i);
                    break;
                }
            }
        }
    }

    // An edit in memora changes a reminder's identity, so its entry finds no reminder and
    // a new reminder finds no entry. Where exactly one of each resemble each other (the
    // same kind and notes, or the same kind, dates and time), and nothing else resembles
    // either, it is an edit: the item is rewritten in place and keeps its UID, as a phone
    // shows an edit. Only items unchanged in the vdir are paired so (a changed one goes
    // its own way, and both versions are kept), and never a new reminder that a new
    // item already holds (a killed sync's leftover, found by content instead).
    void pair_edits() {
        const auto& entries = *in_.entries;
        const auto& memora = *in_.memora;
        std::vector<std::size_t> gone, fresh, changed_both;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const SyncEntry& e = entries[k];
            if (e.parked() || match_[k] >= 0) continue;
            if (e.rem.one_time && e.rem.date < in_.today) continue;  // passed, not erased
            const auto it = vdir_index_.find(e.href);
            if (it == vdir_index_.end()) continue;
            if (!item_unchanged((*in_.vdir)[it->second], e))
                changed_both.push_back(k);
            else
                gone.push_back(k);
        }
        if (gone.empty() && changed_both.empty()) return;
        for (std::size_t i = 0; i < memora.size(); ++i) {
            if (memora_claimed_[i]) continue;
            bool held = false;
            for (std::size_t j = 0; j < in_.vdir->size() && !held; ++j) {
                if (vdir_claimed_[j]) continue;
                const ItemImport& imp = in_.import((*in_.vdir)[j].file.href);
                held = imp.usable && imp.fp == memora[i].fp;
            }
            if (!held) fresh.push_back(i);
        }
        auto alike = [&](std::size_t k, std::size_t i) {
            const Fingerprint& a = entries[k].rem;
            const Fingerprint& b = memora[i].fp;
            return (a.what != 0 && a.what == b.what) || (a.when != 0 && a.when == b.when);
        };
        // An edit in memora of a reminder whose item changed too is a conflict; it goes as
        // one (both kept), and is said so.
        for (std::size_t k : changed_both) {
            int only = -1, count = 0;
            for (std::size_t i : fresh)
                if (alike(k, i)) {
                    only = static_cast<int>(i);
                    ++count;
                }
            if (count == 1) {
                conflict_note(static_cast<std::size_t>(only));
                conflicted_.insert(k);
            }
        }
        for (std::size_t k : gone) {
            int only = -1, count = 0;
            for (std::size_t i : fresh)
                if (!memora_claimed_[i] && alike(k, i)) {
                    only = static_cast<int>(i);
                    ++count;
                }
            if (count != 1) continue;
            int rivals = 0;
            for (std::size_t other : gone)
                if (alike(other, static_cast<std::size_t>(only))) ++rivals;
            if (rivals != 1) continue;
            memora_claimed_[only] = true;
            match_[k] = only;
        }
    }

    void conflict_note(std::size_t memora_index) {
        plan_.notes.push_back("conflict: \"" + name_of(memora_index) +
                              "\" changed in memora and in the vdir; both are kept, the "
                              "vdir's version in its place and memora's as an item of its own");
    }

    int push_entry(SyncEntry e) {
        plan_.entries.push_back(std::move(e));
        return static_cast<int>(plan_.entries.size()) - 1;
    }

    std::string name_of(std::size_t memora_index) const {
        return in_.describe ? in_.describe((*in_.memora)[memora_index].slot) : std::string();
    }

    // An item's reminder into the file, unless the file holds an equal new reminder
    // already (put there by a sync that was killed before it recorded it).
    void add_to_memora(const ItemImport& imp, int entry) {
        plan_.entries[entry].rem = imp.fp;
        plan_.entries[entry].foreign = imp.foreign;
        plan_.entries[entry].recheck_after = 0;
        for (std::size_t i = 0; i < in_.memora->size(); ++i) {
            if (memora_claimed_[i] || !((*in_.memora)[i].fp == imp.fp)) continue;
            memora_claimed_[i] = true;
            return;
        }
        plan_.adds.push_back({imp.rem, entry});
    }

    // A reminder out as an item of its own, unless the vdir holds an equal new item
    // already.
    void write_new_item(std::size_t memora_index) {
        const MemoraItem& m = (*in_.memora)[memora_index];
        for (std::size_t i = 0; i < in_.vdir->size(); ++i) {
            if (vdir_claimed_[i]) continue;
            const VdirItem& v = (*in_.vdir)[i];
            const ItemImport& imp = in_.import(v.file.href);
            if (!imp.usable || !(imp.fp == m.fp)) continue;
            vdir_claimed_[i] = true;
            SyncEntry e{v.file.href, imp.uid, v.file.etag, v.bytes_hash, m.fp, imp.foreign, 0};
            push_entry(std::move(e));
            return;
        }
        // The identity as UID where it is free; a second reminder with the same identity
        // (or a conflict's copy) takes its content hash as well.
        std::string uid = m.fp.key;
        for (int n = 1; uids_taken_.count(uid) || hrefs_taken_.count(Vdir::href_for(uid)); ++n)
            uid = m.fp.key + "-" + hex8(m.fp.hash) + (n > 1 ? "-" + std::to_string(n) : "");
        const std::string href = Vdir::href_for(uid);
        uids_taken_.insert(uid);
        hrefs_taken_.insert(href);
        const int entry = push_entry(SyncEntry{href, uid, "", 0, m.fp, false, 0});
        plan_.writes.push_back({href, uid, m.slot, entry, false, ""});
    }

    // A vdir item no entry knows: into the file, or parked when memora cannot hold it.
    void take_new_item(std::size_t vdir_index) {
        const VdirItem& v = (*in_.vdir)[vdir_index];
        const ItemImport& imp = in_.import(v.file.href);
        const int entry = push_entry(
            SyncEntry{v.file.href, imp.uid, v.file.etag, v.bytes_hash, {}, imp.foreign, 0});
        if (imp.usable) {
            add_to_memora(imp, entry);
            if (imp.foreign)
                plan_.notes.push_back(v.file.href +
                                      ": memora holds it as its next occurrence only (" + imp.why +
                                      "); the item is kept as it is");
            else if (!imp.why.empty())
                plan_.notes.push_back(v.file.href + ": " + imp.why);
        } else {
            plan_.notes.push_back(v.file.href + ": not taken into memora (" + imp.why +
                                  "); it stays in the vdir");
        }
    }

    void park(SyncEntry& e, double recheck_after) {
        e.rem = Fingerprint{};
        e.recheck_after = recheck_after;
    }

    // An entry on its way through settle_entry: the entry as last synced, the entry as the
    // vdir has it now (its etag and bytes), and the reminder it binds to (-1 when none).
    struct Settling {
        std::size_t k;
        const SyncEntry& e;
        SyncEntry next;
        int m;
    };
    using SettleAction = void (Planner::*)(Settling&);

    void settle_entry(std::size_t k) {
        const SyncEntry& e = (*in_.entries)[k];
        VdirState vs = VdirState::Gone;
        SyncEntry next = e;
        const auto it = vdir_index_.find(e.href);
        if (it != vdir_index_.end()) {
            const VdirItem& v = (*in_.vdir)[it->second];
            vs = item_unchanged(v, e) ? VdirState::Unchanged : VdirState::Changed;
            next.etag = v.file.etag;
            if (v.bytes_hash != 0) next.item_hash = v.bytes_hash;
        }
        if (e.parked()) return settle_parked(e, next, vs);

        const int m = match_[k];
        MemoraState ms;
        if (m >= 0)
            ms =
                same_content(e.rem, (*in_.memora)[m].fp) ? MemoraState::Same : MemoraState::Changed;
        else
            ms = e.rem.one_time && e.rem.date < in_.today ? MemoraState::Passed
                                                          : MemoraState::Erased;

        // What each side did since the last sync decides the step: a row for memora's
        // reminder, a column for the vdir's item.
        using P = Planner;
        // clang-format off
        static constexpr SettleAction steps[4][3] = {
            // vdir:       Unchanged                 Changed                   Gone
            /* Same    */ {&P::keep_entry,           &P::take_vdir_change,     &P::erase_reminder},
            /* Changed */ {&P::write_memora_change,  &P::settle_both_changes,  &P::write_back_item},
            /* Erased  */ {&P::remove_item,          &P::revive_from_vdir,     &P::drop_entry},
            /* Passed  */ {&P::take_next_occurrence, &P::take_next_occurrence, &P::drop_entry},
        };
        // clang-format on
        Settling s{k, e, std::move(next), m};
        // Looked up apart from the call: GCC 12's bounds sanitizer reports a wild index when
        // the member pointer is taken from the table inside the call expression.
        const SettleAction step = steps[static_cast<int>(ms)][static_cast<int>(vs)];
        (this->*step)(s);
    }

    const MemoraItem& reminder_of(const Settling& s) const { return (*in_.memora)[s.m]; }

    // Neither side changed.
    void keep_entry(Settling& s) { push_entry(s.next); }

    // Neither side holds it any more (or memora's was a one-time reminder that passed):
    // the entry goes.
    void drop_entry(Settling&) {}

    // Erased in the vdir and left alone in memora: erased in memora too.
    void erase_reminder(Settling& s) { plan_.erase_slots.push_back(reminder_of(s).slot); }

    // Erased in the vdir but changed in memora: the change wins over the erase.
    void write_back_item(Settling& s) {
        plan_.notes.push_back("\"" + name_of(s.m) + "\": erased in the vdir but changed in " +
                              "memora, so it goes back to the vdir");
        write_new_item(static_cast<std::size_t>(s.m));
    }

    // Changed in the vdir only: the item's version replaces the reminder.
    void take_vdir_change(Settling& s) {
        const ItemImport& imp = in_.import(s.e.href);
        const int entry = push_entry(s.next);
        if (imp.usable && imp.fp == reminder_of(s).fp) {
            plan_.entries[entry].foreign = imp.foreign;  // rewritten, not changed
            return;
        }
        plan_.erase_slots.push_back(reminder_of(s).slot);
        if (imp.usable) {
            add_to_memora(imp, entry);
        } else {
            park(plan_.entries[entry], 0);
            plan_.notes.push_back(s.e.href + ": memora cannot hold the changed item (" + imp.why +
                                  "); its old reminder is erased, the item stays in the vdir");
        }
    }

    // Changed in memora only: the item is rewritten.
    void write_memora_change(Settling& s) {
        const MemoraItem& mi = reminder_of(s);
        if (s.e.foreign) {
            if (edit_in_series(s.e, s.next, static_cast<std::size_t>(s.m))) return;
            // memora holds only an occurrence of this item: the edit becomes an item of its
            // own and the original stays as it is.
            write_new_item(static_cast<std::size_t>(s.m));
            park(s.next, s.e.rem.date);
            push_entry(s.next);
            return;
        }
        s.next.rem = mi.fp;
        const int entry = push_entry(s.next);
        plan_.writes.push_back({s.e.href, s.e.item_uid, mi.slot, entry, true, ""});
    }

    // Changed on both sides: the same change settles it; otherwise it is a conflict, and
    // the vdir's version takes the item while memora's becomes an item of its own.
    void settle_both_changes(Settling& s) {
        const MemoraItem& mi = reminder_of(s);
        const ItemImport& imp = in_.import(s.e.href);
        if (imp.usable && imp.fp == mi.fp) {  // both sides made the same change
            s.next.rem = mi.fp;
            s.next.foreign = imp.foreign;
            push_entry(s.next);
            return;
        }
        conflict_note(static_cast<std::size_t>(s.m));
        write_new_item(static_cast<std::size_t>(s.m));
        const int entry = push_entry(s.next);
        if (imp.usable)
            add_to_memora(imp, entry);
        else
            park(plan_.entries[entry], 0);
    }

    // Erased in memora, the item unchanged: the item goes (or, for an occurrence memora
    // held of a series, the occurrence is left out or dismissed).
    void remove_item(Settling& s) {
        if (s.e.foreign && erase_in_series(s.e, s.next)) return;
        if (s.e.foreign) {  // the occurrence is dismissed, the item is kept
            park(s.next, s.e.rem.date);
            push_entry(s.next);
        } else {
            plan_.removes.push_back(s.e.href);
        }
    }

    // Erased in memora but changed in the vdir since: the change wins over the erase.
    void revive_from_vdir(Settling& s) {
        const int entry = push_entry(s.next);
        const ItemImport& imp = in_.import(s.e.href);
        if (imp.usable && !conflicted_.count(s.k))
            plan_.notes.push_back("\"" + cp437_to_utf8(imp.rem.note1) +
                                  "\" erased in memora but changed in the vdir: it comes "
                                  "back as the vdir has it");
        if (imp.usable)
            add_to_memora(imp, entry);
        else
            park(plan_.entries[entry], 0);
    }

    // A one-time reminder whose date is over; an item that repeats in a way memora cannot
    // hold comes back as its next occurrence.
    void take_next_occurrence(Settling& s) {
        const int entry = push_entry(s.next);
        const ItemImport& imp = in_.import(s.e.href);
        if (imp.usable && imp.rem.date > s.e.rem.date)
            add_to_memora(imp, entry);
        else
            park(plan_.entries[entry], 0);
    }

    // The series item rewritten with one occurrence changed or left out: the entry binds
    // to what the item then reads as (the next occurrence), which comes into memora unless
    // memora holds it already.
    void rewrite_series(const SyncEntry& e, SyncEntry& next, int slot, const SeriesChange& c) {
        next.foreign = c.reads.foreign;
        next.recheck_after = 0;
        const int entry = push_entry(next);
        plan_.writes.push_back({e.href, e.item_uid, slot, entry, true, c.text});
        if (c.reads.usable)
            add_to_memora(c.reads, entry);
        else
            park(plan_.entries[entry], 0);
    }

    // An occurrence held from a series and erased in memora: left out of the series.
    bool erase_in_series(const SyncEntry& e, SyncEntry& next) {
        if (!in_.change_occurrence) return false;
        const auto erased = in_.change_occurrence(e.href, e.rem, 0);
        if (!erased) return false;
        rewrite_series(e, next, 0, *erased);
        return true;
    }

    // An occurrence held from a series and edited in memora: a changed occurrence of the
    // series, when the series then reads as the edited reminder; otherwise (the edit is
    // not the series' next occurrence any more, or no longer a one-time reminder) the
    // occurrence is left out of the series and the edit becomes an item of its own.
    bool edit_in_series(const SyncEntry& e, SyncEntry& next, std::size_t m) {
        if (!in_.change_occurrence) return false;
        const MemoraItem& mi = (*in_.memora)[m];
        const auto edited = in_.change_occurrence(e.href, e.rem, mi.slot);
        if (edited && edited->reads.usable && edited->reads.fp == mi.fp) {
            next.rem = mi.fp;
            next.foreign = edited->reads.foreign;
            next.recheck_after = 0;
            const int entry = push_entry(next);
            plan_.writes.push_back({e.href, e.item_uid, mi.slot, entry, true, edited->text});
            return true;
        }
        const auto erased = in_.change_occurrence(e.href, e.rem, 0);
        if (!erased) return false;
        write_new_item(m);
        rewrite_series(e, next, 0, *erased);
        return true;
    }

    void settle_parked(const SyncEntry& e, SyncEntry& next, VdirState vs) {
        if (vs == VdirState::Gone) return;
        const bool due = e.recheck_after > 0 && in_.today > e.recheck_after;
        if (vs == VdirState::Unchanged && !due) {
            push_entry(next);
            return;
        }
        const int entry = push_entry(next);
        plan_.entries[entry].recheck_after = 0;
        const ItemImport& imp = in_.import(e.href);
        if (imp.usable) add_to_memora(imp, entry);
    }

    const PlanInput& in_;
    SyncPlan plan_;
    std::unordered_map<std::string, std::vector<std::size_t>> by_key_;
    std::unordered_map<std::string, std::size_t> vdir_index_;
    std::vector<bool> memora_claimed_, vdir_claimed_;
    std::vector<int> match_;
    std::unordered_set<std::string> uids_taken_, hrefs_taken_;
    std::unordered_set<std::size_t> conflicted_;  // entries already reported as conflicts
};

}  // namespace

SyncPlan plan_sync(const PlanInput& in) { return Planner(in).run(); }

}  // namespace memora::ical
