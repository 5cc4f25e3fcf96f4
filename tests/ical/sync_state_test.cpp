// The sync state file: what is written is read back exactly, texts with tabs and line
// ends included; a cut or foreign file is refused with its line, never taken as empty.
#include <gtest/gtest.h>

#include <string>

#include "cli/options.h"
#include "sync/state.h"

namespace memora::ical {
namespace {

SyncState sample() {
    SyncState s;
    s.vdir = "/home/u/cal\twith tab";
    Fingerprint f;
    f.key = "memora-0123456789abcdef";
    f.hash = 0xfedcba9876543210ull;
    f.td = 47001;
    f.date = 47001.5;
    f.one_time = true;
    f.what = 0x1234;
    f.when = 0xffffffffffffffffull;
    s.entries.push_back({"a b\\c.ics", "uid\nline", "12-3.4-5", 0x1ull, f, false, 0});
    s.entries.push_back({"parked.ics", "", "e", 42, Fingerprint{}, true, 47010});
    return s;
}

TEST(SyncState, WhatIsWrittenIsReadBack) {
    const SyncState s = sample();
    const SyncState back = parse_state(format_state(s), "x");
    EXPECT_EQ(back.vdir, s.vdir);
    EXPECT_EQ(back.entries, s.entries);
    EXPECT_EQ(back.entries[0].rem.date, 47001.5);
    EXPECT_TRUE(back.entries[1].parked());
}

TEST(SyncState, DamagedFilesAreRefusedWithTheirLine) {
    const std::string good = format_state(sample());
    struct Case {
        std::string text;
        std::string says;
    } cases[] = {
        {"", "line 1: not a sync state file"},
        {"memora-ical sync state 9\n", "another version"},
        {good.substr(0, good.rfind("end")), "ends early"},     // cut before the end line
        {good.substr(0, good.find("\nitem") + 20), "line 3"},  // cut inside an item
        {good + "item\tx\n", "text after the end"},
        {std::string(good).replace(good.find("end\t2"), 5, "end\t3"), "count differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_state(c.text, "S");
            ADD_FAILURE() << "accepted";
        } catch (const Failure& f) {
            EXPECT_NE(f.message.find(c.says), std::string::npos) << f.message;
        }
    }
}

TEST(SyncState, NamesDifferPerFileAndVdirAndAreHidden) {
    const std::string a = state_file_name("Personal.Dat", "/x/cal");
    EXPECT_EQ(a[0], '.');
    EXPECT_NE(a, state_file_name("Business.Dat", "/x/cal"));
    EXPECT_NE(a, state_file_name("Personal.Dat", "/x/other"));
    EXPECT_EQ(a, state_file_name("Personal.Dat", "/x/cal"));
}

}  // namespace
}  // namespace memora::ical
