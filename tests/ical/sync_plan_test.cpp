// The sync plan's three-way rules, on plain values: every combination of what happened
// to a reminder in memora and to its item in the vdir, the recognition of steps a killed
// sync already carried out, reminders entered twice, temporary deletes that memora's
// update pass ended, and the items memora holds only as their next occurrence.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sync/plan.h"

namespace memora::ical {
namespace {

constexpr double TODAY = 47000;

Fingerprint fp(const std::string& key, std::uint64_t hash = 1, double date = TODAY + 5,
               bool one_time = false, double td = 0) {
    Fingerprint f;
    f.key = key;
    f.hash = hash;
    f.date = date;
    f.one_time = one_time;
    f.td = td;
    return f;
}

ItemImport usable(const Fingerprint& f, bool foreign = false) {
    ItemImport imp;
    imp.usable = true;
    imp.foreign = foreign;
    imp.fp = f;
    imp.rem.date = f.date;
    imp.rem.note1 = f.key;
    imp.uid = "uid-" + f.key;
    return imp;
}

ItemImport unusable(const std::string& why) {
    ItemImport imp;
    imp.why = why;
    return imp;
}

// One sync's three sides and the plan made from them.
struct World {
    std::vector<SyncEntry> entries;
    std::vector<MemoraItem> memora;
    std::vector<VdirItem> vdir;
    std::map<std::string, ItemImport> imports;
    std::vector<std::string> imported;  // hrefs read as reminders, in order

    // A synced pair: the entry, the reminder in slot `slot` and its unchanged item.
    void synced(const std::string& href, const Fingerprint& f, int slot, bool foreign = false) {
        entries.push_back({href, "uid-" + f.key, "etag-" + href, 7, f, foreign, 0});
        memora.push_back({slot, f});
        vdir.push_back({{href, "etag-" + href}, 0});
    }
    void reminder(int slot, const Fingerprint& f) { memora.push_back({slot, f}); }
    void item(const std::string& href, const ItemImport& imp, std::uint64_t bytes_hash = 99) {
        for (VdirItem& v : vdir)
            if (v.file.href == href) {
                v = {{href, "etag-new-" + href}, bytes_hash};
                imports[href] = imp;
                return;
            }
        vdir.push_back({{href, "etag-new-" + href}, bytes_hash});
        imports[href] = imp;
    }
    void remove_item(const std::string& href) {
        std::erase_if(vdir, [&](const VdirItem& v) { return v.file.href == href; });
    }
    void remove_reminder(int slot) {
        std::erase_if(memora, [&](const MemoraItem& m) { return m.slot == slot; });
    }
    void change_reminder(int slot, const Fingerprint& f) {
        for (MemoraItem& m : memora)
            if (m.slot == slot) m.fp = f;
    }

    SyncPlan plan() {
        PlanInput in;
        in.today = TODAY;
        in.entries = &entries;
        in.memora = &memora;
        in.vdir = &vdir;
        in.import = [this](const std::string& href) -> const ItemImport& {
            imported.push_back(href);
            return imports.at(href);
        };
        in.describe = [](int slot) { return "slot " + std::to_string(slot); };
        return plan_sync(in);
    }
};

bool nothing_to_do(const SyncPlan& p) {
    return p.writes.empty() && p.removes.empty() && p.erase_slots.empty() && p.adds.empty();
}

TEST(SyncPlan, NothingChangedDoesNothingAndReadsNoItem) {
    World w;
    w.synced("a.ics", fp("a"), 1);
    w.synced("b.ics", fp("b", 2, TODAY - 30), 2);  // a repeating one dated back: not passed
    const SyncPlan p = w.plan();
    EXPECT_TRUE(nothing_to_do(p));
    EXPECT_EQ(p.entries, w.entries);
    EXPECT_TRUE(w.imported.empty());
}

// Every combination for a reminder that was in step: what memora did to it, what the
// vdir did to its item, and what the plan does about it.
TEST(SyncPlan, EachCombinationOfMemoraAndVdirChanges) {
    enum Memora { Same, Changed, Erased, Passed };
    enum VdirSide { Unchanged, ItemChanged, Gone };
    struct Case {
        Memora memora;
        VdirSide vdir;
        int writes, removes, erases, adds, entries;
        const char* why;
    } cases[] = {
        {Same, Unchanged, 0, 0, 0, 0, 1, "in step"},
        {Same, ItemChanged, 0, 0, 1, 1, 1, "the vdir's change replaces the reminder"},
        {Same, Gone, 0, 0, 1, 0, 0, "erased in the vdir: erased in memora"},
        {Changed, Unchanged, 1, 0, 0, 0, 1, "memora's change rewrites the item"},
        {Changed, ItemChanged, 1, 0, 0, 1, 2, "a conflict keeps both versions on both sides"},
        {Changed, Gone, 1, 0, 0, 0, 1, "a change beats the vdir's erase"},
        {Erased, Unchanged, 0, 1, 0, 0, 0, "erased in memora: removed from the vdir"},
        {Erased, ItemChanged, 0, 0, 0, 1, 1, "the vdir's change beats memora's erase"},
        {Erased, Gone, 0, 0, 0, 0, 0, "erased on both sides"},
        {Passed, Unchanged, 0, 0, 0, 0, 1, "a passed one-time reminder leaves its item alone"},
        {Passed, ItemChanged, 0, 0, 0, 1, 1, "passed, then moved on in the vdir: taken in"},
        {Passed, Gone, 0, 0, 0, 0, 0, "passed and erased in the vdir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World w;
        const bool one_time = c.memora == Passed;
        const Fingerprint was = fp("k", 1, one_time ? TODAY - 2 : TODAY + 5, one_time);
        w.synced("k.ics", was, 1);
        if (c.memora == Changed) w.change_reminder(1, fp("k", 2));
        if (c.memora == Erased || c.memora == Passed) w.remove_reminder(1);
        if (c.vdir == ItemChanged) w.item("k.ics", usable(fp("k", 3)));
        if (c.vdir == Gone) w.remove_item("k.ics");
        if (c.memora == Passed && c.vdir == Unchanged)
            w.imports["k.ics"] = unusable("its date has passed");
        const SyncPlan p = w.plan();
        EXPECT_EQ(p.writes.size(), c.writes);
        EXPECT_EQ(p.removes.size(), c.removes);
        EXPECT_EQ(p.erase_slots.size(), c.erases);
        EXPECT_EQ(p.adds.size(), c.adds);
        EXPECT_EQ(p.entries.size(), c.entries);
    }
}

// An edit in memora gives the reminder a new identity; when the old and the new one
// resemble each other (same texts, or same dates and time) and nothing else does, the
// item is rewritten in place under its UID instead of removed and written anew.
TEST(SyncPlan, AnEditInMemoraRewritesTheItemWhereItIsPlain) {
    auto look = [](const std::string& key, std::uint64_t what, std::uint64_t when) {
        Fingerprint f = fp(key);
        f.what = what;
        f.when = when;
        return f;
    };
    struct Case {
        std::vector<Fingerprint> added;  // the new reminders
        bool item_changed;               // the old item changed in the vdir meanwhile
        bool leftover;                   // a new item already holds the first new reminder
        int over, fresh, removes, adds;
        const char* why;
    } cases[] = {
        {{look("k2", 11, 99)}, false, false, 1, 0, 0, 0, "a new note, same dates: the same item"},
        {{look("k2", 99, 22)}, false, false, 1, 0, 0, 0, "a new date, same note: the same item"},
        {{look("k2", 98, 99)}, false, false, 0, 1, 1, 0, "nothing alike: an erase and an add"},
        {{look("k2", 11, 98), look("k3", 11, 97)},
         false,
         false,
         0,
         2,
         1,
         0,
         "two alike: no guessing, an erase and two adds"},
        {{look("k2", 11, 99)}, true, false, 0, 1, 0, 1, "changed on both sides: both kept"},
        {{look("k2", 11, 99)}, false, true, 0, 0, 1, 0, "a killed sync's item is taken as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World w;
        w.synced("k.ics", look("k", 11, 22), 1);
        w.remove_reminder(1);
        for (std::size_t i = 0; i < c.added.size(); ++i)
            w.reminder(static_cast<int>(2 + i), c.added[i]);
        if (c.item_changed) w.item("k.ics", usable(fp("k-phone")));
        if (c.leftover) w.item("k2.ics", usable(c.added[0]));
        const SyncPlan p = w.plan();
        int over = 0, fresh = 0;
        for (const ItemWrite& wr : p.writes) {
            if (wr.over) {
                ++over;
                EXPECT_EQ(wr.href, "k.ics");
                EXPECT_EQ(wr.uid, "uid-k");
            } else {
                ++fresh;
            }
        }
        EXPECT_EQ(over, c.over);
        EXPECT_EQ(fresh, c.fresh);
        EXPECT_EQ(p.removes.size(), c.removes);
        EXPECT_EQ(p.adds.size(), c.adds);
    }
}

TEST(SyncPlan, ConflictWritesMemorasVersionAsANewItemAndTakesTheVdirs) {
    World w;
    w.synced("k.ics", fp("k", 1), 3);
    w.change_reminder(3, fp("k", 2));
    w.item("k.ics", usable(fp("k", 3)));
    const SyncPlan p = w.plan();
    ASSERT_EQ(p.writes.size(), 1u);
    EXPECT_NE(p.writes[0].href, "k.ics");  // the vdir's item is not written over
    EXPECT_NE(p.writes[0].uid, "uid-k");
    EXPECT_EQ(p.writes[0].slot, 3);  // memora's version stays in memora too
    ASSERT_EQ(p.adds.size(), 1u);
    EXPECT_EQ(p.entries[p.adds[0].entry].href, "k.ics");
    EXPECT_EQ(p.entries[p.writes[0].entry].rem.hash, 2u);
    EXPECT_FALSE(p.notes.empty());
}

// Every conflict says so on a line of its own, naming the reminder and what was kept:
// a change that keeps the identity (a warning), an edit of the note (a new identity that
// resembles the old), and an erase in memora against a change in the vdir.
TEST(SyncPlan, EachConflictIsReportedOnALineOfItsOwn) {
    World w;
    Fingerprint warned = fp("w", 1), noted = fp("n", 1), erased = fp("e", 1);
    noted.when = 77;  // the same kind, dates and time: a note edit keeps them
    w.synced("w.ics", warned, 1);
    w.synced("n.ics", noted, 2);
    w.synced("e.ics", erased, 3);
    w.change_reminder(1, fp("w", 2));
    Fingerprint renamed = fp("n2", 5);
    renamed.when = 77;
    w.change_reminder(2, renamed);
    w.remove_reminder(3);
    w.item("w.ics", usable(fp("w", 3)));
    w.item("n.ics", usable(fp("n", 4)));
    ItemImport phone = usable(fp("e", 6));
    phone.rem.note1 = "Erased here";
    w.item("e.ics", phone);
    const SyncPlan p = w.plan();
    EXPECT_EQ(p.notes,
              (std::vector<std::string>{
                  "conflict: \"slot 2\" changed in memora and in the vdir; both are kept, the "
                  "vdir's version in its place and memora's as an item of its own",
                  "conflict: \"slot 1\" changed in memora and in the vdir; both are kept, the "
                  "vdir's version in its place and memora's as an item of its own",
                  "\"Erased here\" erased in memora but changed in the vdir: it comes back as the "
                  "vdir has it"}));
    EXPECT_EQ(p.writes.size(), 2u) << "memora's two versions as items of their own";
    EXPECT_EQ(p.adds.size(), 3u) << "the vdir's three versions in memora";
}

TEST(SyncPlan, SameChangeOnBothSidesIsNoConflict) {
    World w;
    w.synced("k.ics", fp("k", 1), 1);
    w.change_reminder(1, fp("k", 2));
    w.item("k.ics", usable(fp("k", 2)));
    const SyncPlan p = w.plan();
    EXPECT_TRUE(nothing_to_do(p));
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.entries[0].rem.hash, 2u);
    EXPECT_EQ(p.entries[0].etag, "etag-new-k.ics");
}

TEST(SyncPlan, ItemRewrittenWithTheSameContentOnlyRefreshesTheState) {
    World w;
    w.synced("k.ics", fp("k"), 1);
    w.item("k.ics", usable(fp("k")));  // e.g. the server sent it back re-serialised
    const SyncPlan p = w.plan();
    EXPECT_TRUE(nothing_to_do(p));
    EXPECT_EQ(p.entries[0].etag, "etag-new-k.ics");
}

TEST(SyncPlan, ItemTouchedWithTheSameBytesIsUnchanged) {
    World w;
    w.synced("k.ics", fp("k"), 1);
    w.vdir[0] = {{"k.ics", "etag-touched"}, 7};  // the bytes hash the entry holds
    const SyncPlan p = w.plan();
    EXPECT_TRUE(nothing_to_do(p));
    EXPECT_TRUE(w.imported.empty());
    EXPECT_EQ(p.entries[0].etag, "etag-touched");
}

// A sync killed after some of its steps leaves new items and new reminders with no
// entry; the next sync pairs them by their contents instead of copying them again.
TEST(SyncPlan, StepsOfAKilledSyncAreRecognisedByContent) {
    World w;
    // Written to the vdir before the kill, not yet recorded.
    w.reminder(1, fp("new-in-memora"));
    w.item("new-in-memora.ics", usable(fp("new-in-memora")));
    // Taken into memora before the kill, not yet recorded.
    w.item("phone.ics", usable(fp("from-phone")));
    w.reminder(2, fp("from-phone"));
    // A changed item taken into memora (the old reminder already erased) before the kill.
    w.entries.push_back({"edited.ics", "uid-e", "etag-old", 5, fp("old"), false, 0});
    w.item("edited.ics", usable(fp("edited")));
    w.reminder(3, fp("edited"));
    const SyncPlan p = w.plan();
    EXPECT_TRUE(nothing_to_do(p));
    EXPECT_EQ(p.entries.size(), 3u);
}

TEST(SyncPlan, TheSameReminderAddedOnTwoMachinesBecomesOne) {
    World w;
    w.reminder(1, fp("dentist"));
    w.item("other-name.ics", usable(fp("dentist")));
    const SyncPlan p = w.plan();
    EXPECT_TRUE(nothing_to_do(p));
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.entries[0].href, "other-name.ics");
}

TEST(SyncPlan, AReminderEnteredTwiceBecomesTwoItems) {
    World w;
    w.reminder(1, fp("twice"));
    w.reminder(2, fp("twice"));
    const SyncPlan first = w.plan();
    ASSERT_EQ(first.writes.size(), 2u);
    EXPECT_NE(first.writes[0].href, first.writes[1].href);
    EXPECT_NE(first.writes[0].uid, first.writes[1].uid);

    // Next time both are in step, and erasing one removes exactly one item.
    World next;
    for (const ItemWrite& wr : first.writes) {
        next.entries.push_back(first.entries[wr.entry]);
        next.entries.back().etag = "e-" + wr.href;
        next.vdir.push_back({{wr.href, "e-" + wr.href}, 0});
    }
    next.reminder(1, fp("twice"));
    next.reminder(2, fp("twice"));
    EXPECT_TRUE(nothing_to_do(next.plan()));
    next.remove_reminder(2);
    const SyncPlan after = next.plan();
    EXPECT_EQ(after.removes.size(), 1u);
    EXPECT_EQ(after.writes.size(), 0u);
}

TEST(SyncPlan, NewNamesNeverTakeAnExistingFile) {
    World w;
    w.item("k.ics", unusable("no event or to-do in it"));  // someone else's file
    w.reminder(1, fp("k"));
    const SyncPlan p = w.plan();
    ASSERT_EQ(p.writes.size(), 1u);
    EXPECT_NE(p.writes[0].href, "k.ics");
}

TEST(SyncPlan, TemporaryDeleteEndedByTheUpdatePassIsNoChange) {
    World w;
    w.synced("k.ics", fp("k", 1, TODAY - 3, false, TODAY - 3), 1);  // hid the date 3 days back
    w.change_reminder(1, fp("k", 1, TODAY + 4, false, 0));          // back on, moved on
    EXPECT_TRUE(nothing_to_do(w.plan()));
    // A temporary delete of a date still to come is a change.
    World td;
    td.synced("k.ics", fp("k", 1), 1);
    td.change_reminder(1, fp("k", 1, TODAY + 5, false, TODAY + 5));
    EXPECT_EQ(td.plan().writes.size(), 1u);
}

TEST(SyncPlan, AnItemMemoraCannotHoldIsParkedAndNotReadAgain) {
    World w;
    w.item("todo.ics", unusable("no date"));
    const SyncPlan p = w.plan();
    EXPECT_TRUE(nothing_to_do(p));
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_TRUE(p.entries[0].parked());
    EXPECT_FALSE(p.notes.empty());

    World next;
    next.entries = p.entries;
    next.vdir.push_back({{"todo.ics", p.entries[0].etag}, 0});
    EXPECT_TRUE(nothing_to_do(next.plan()));
    EXPECT_TRUE(next.imported.empty());
}

// An item memora holds only as its next occurrence (a daily meeting, say).
TEST(SyncPlan, ForeignItemsAreNeverWrittenNorRemoved) {
    const Fingerprint occurrence = fp("daily", 1, TODAY + 1, true);
    {
        SCOPED_TRACE("an edit in memora becomes an item of its own");
        World w;
        w.synced("daily.ics", occurrence, 1, true);
        w.change_reminder(1, fp("daily", 2, TODAY + 1, true));
        const SyncPlan p = w.plan();
        ASSERT_EQ(p.writes.size(), 1u);
        EXPECT_NE(p.writes[0].href, "daily.ics");
        EXPECT_TRUE(p.removes.empty());
        const auto parked = std::find_if(p.entries.begin(), p.entries.end(),
                                         [](const SyncEntry& e) { return e.href == "daily.ics"; });
        ASSERT_NE(parked, p.entries.end());
        EXPECT_TRUE(parked->parked());
        EXPECT_EQ(parked->recheck_after, TODAY + 1);
    }
    {
        SCOPED_TRACE("an erase in memora dismisses the occurrence; the next comes after it");
        World w;
        w.synced("daily.ics", occurrence, 1, true);
        w.remove_reminder(1);
        const SyncPlan p = w.plan();
        EXPECT_TRUE(nothing_to_do(p));
        ASSERT_EQ(p.entries.size(), 1u);
        EXPECT_TRUE(p.entries[0].parked());

        World later;  // two days on: the dismissed date is over
        later.entries = p.entries;
        later.vdir.push_back({{"daily.ics", p.entries[0].etag}, 0});
        later.imports["daily.ics"] = usable(fp("daily", 1, TODAY + 3, true), true);
        PlanInput in;
        in.today = TODAY + 2;
        in.entries = &later.entries;
        in.memora = &later.memora;
        in.vdir = &later.vdir;
        in.import = [&](const std::string& h) -> const ItemImport& { return later.imports.at(h); };
        const SyncPlan q = plan_sync(in);
        ASSERT_EQ(q.adds.size(), 1u);
        EXPECT_FALSE(q.entries[0].parked());
        EXPECT_TRUE(q.entries[0].foreign);
    }
    {
        SCOPED_TRACE("its occurrence passed: the next one comes in");
        World w;
        w.synced("daily.ics", fp("daily", 1, TODAY - 1, true), 1, true);
        w.remove_reminder(1);  // now only a past-occurrence copy
        w.imports["daily.ics"] = usable(fp("daily", 1, TODAY, true), true);
        const SyncPlan p = w.plan();
        EXPECT_EQ(p.adds.size(), 1u);
        EXPECT_TRUE(p.removes.empty());
    }
}

}  // namespace
}  // namespace memora::ical
