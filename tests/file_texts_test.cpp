// A reminder file's texts through the whole program on the script backend. Texts keep
// every byte the file holds, control bytes included: start, paging, List, Display/Edit
// left with Esc and Print leave the file byte for byte as it was; every screen puts each
// byte into a cell of its own, as a byte written straight into video memory, and none
// rings; the printer gets "?" for the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run.h"
#include "model/numbers.h"
#include "tests/main_screen_fixture.h"

namespace memora::testing {
namespace {

const std::string TIME_TEXT = "9\a\f30A";
const std::string NOTE1 = "tab\there ff\f sub\x1a del\x7f";
const std::string NOTE2("ctl \x01\x02\x03\x04\x05\x06 \x0b\x0e\x0f\x10\x11 \x00 \x1b[2J", 23);
const std::string NOTE3 = "more \x12\x13\x14\x15\x16\x17\x18\x19\x1c\x1d\x1e\x1f \x82";

// Two reminders after today, in the file's own order and number forms: one with control
// bytes in its time text and its three notes, one with a BEL in its note.
std::string hostile_file() {
    std::string f;
    auto line = [&](const std::string& s) { f += s + "\r\n"; };
    line(number_text(THU_7_MAR_96 + 2 + 1, 15));
    line(number_text(static_cast<float>(570 / 1440.0), 7));  // 9:30A, no warning
    for (const std::string& s :
         {TIME_TEXT, std::string(" 0 "), std::string("OT"), std::string("ON"), NOTE1, NOTE2, NOTE3})
        line(s);
    line(number_text(THU_7_MAR_96 + 3 + 1, 15));
    for (const char* s : {" 0 ", "", " 0 ", "OT", "ON", "bell\a\a here", "", ""}) line(s);
    return f;
}

TEST(FileTexts, ControlBytesAreKeptShownInTheirCellsAndNeverRing) {
    ScriptPlatform io;
    const std::string file = hostile_file();
    io.disk.put("Personal.Dat", file);
    io.keys.idle(0.3).snap("main").press("PgDn").idle(0.3).press("Home");
    io.keys.press("Alt-M").type("l").snap("list").press("Esc").idle(0.3);
    io.keys.press("Alt-M").type("d").snap("reflist").type("1").press("Enter").snap("edit");
    io.keys.press("Esc").idle(0.3).press("Alt-M").type("p").idle(0.3);
    memora::Run r{io};
    run_until_script_ends(r);

    const struct {
        const char* screen;
        int row, col;
        std::string bytes;
    } cells[] = {
        {"main", 5, 22, TIME_TEXT},       {"main", 5, 30, NOTE1},
        {"main", 7, 30, "bell\a\a here"}, {"list", 4, 18, NOTE1 + "."},
        {"reflist", 4, 18, NOTE1 + "."},  {"edit", 8, 62, TIME_TEXT},
        {"edit", 10, 26, NOTE1 + " "},    {"edit", 12, 26, NOTE2 + " "},
        {"edit", 14, 26, NOTE3 + " "},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::string(c.screen) + " row " + std::to_string(c.row));
        const auto* shot = io.snapshot(c.screen);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(row_text(shot->cells, c.row, c.col, static_cast<int>(c.bytes.size())), c.bytes);
    }
    EXPECT_EQ(io.bells, 0);
    EXPECT_EQ(io.disk.get("Personal.Dat"), file);
    ASSERT_EQ(io.print_jobs.size(), 1u);
    EXPECT_NE(io.print_jobs[0].find("tab?here ff? sub? del?"), std::string::npos);
    EXPECT_NE(io.print_jobs[0].find("bell?? here"), std::string::npos);
}

}  // namespace
}  // namespace memora::testing
