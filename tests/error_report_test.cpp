// Run-time error messages: the table, the generic message and the box that shows them.
#include "core/error_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run.h"
#include "platform/cells.h"
#include "platform/script/script_platform.h"
#include "tests/support/screen_text.h"

namespace memora::testing {
namespace {

using platform::script::ScriptPlatform;

TEST(ErrorMessage, EveryNumberOfTheTableHasItsText) {
    const std::vector<std::pair<int, std::string>> table = {
        {4, " OUT OF DATA "},          {7, " OUT OF MEMORY "},
        {11, " DIVISION BY ZERO "},    {13, " TYPE MISMATCH "},
        {14, " OUT OF STRING SPACE "}, {15, " STRING TOO LONG "},
        {24, " DEVICE TIMEOUT "},      {25, " DEVICE I/O ERROR "},
        {27, " CHECK PRINTER "},       {53, " FILE NOT FOUND "},
        {55, " FILE IS OPEN "},        {57, " DEVICE I/O ERROR "},
        {58, " FILE ALREADY EXISTS "}, {61, " DISK FULL "},
        {62, " INPUT PAST END "},      {64, " BAD FILE NAME "},
        {67, " TOO MANY FILES "},      {68, " DEVICE UNAVAILABLE "},
        {70, " DISK WRITE PROTECT "},  {71, " DISK NOT READY "},
        {72, " DISK MEDIA ERROR "},    {75, " PATH/FILE ACCESS ERROR "},
    };
    for (const auto& [number, text] : table) {
        EXPECT_EQ(error_message(number), text) << number;
        EXPECT_LE(text.size(), 53u);
    }
}

TEST(ErrorMessage, NumbersWithoutAnEntryGetTheGenericTextWithTheNumber) {
    // Two blanks before a one-digit number: the text's own and the number's sign place.
    EXPECT_EQ(error_message(9), " RUN TIME ERROR NUMBER  9 ENCOUNTERED ");
    EXPECT_EQ(error_message(5), " RUN TIME ERROR NUMBER  5 ENCOUNTERED ");
    // Only whole groups of the lookup count: 40 and 10 straddle two groups' digits.
    EXPECT_EQ(error_message(40), " RUN TIME ERROR NUMBER  40 ENCOUNTERED ");
    EXPECT_EQ(error_message(10), " RUN TIME ERROR NUMBER  10 ENCOUNTERED ");
    EXPECT_EQ(error_message(0), " RUN TIME ERROR NUMBER  0 ENCOUNTERED ");
    EXPECT_EQ(error_message(255), " RUN TIME ERROR NUMBER  255 ENCOUNTERED ");
    EXPECT_LE(error_message(32767).size(), 53u);
}

// Keeps the screen as it was while the box waited.
struct BoxWatcher : ScriptPlatform {
    platform::Cells during;
    void pause(double seconds) override {
        during = cells;
        ScriptPlatform::pause(seconds);
    }
};

TEST(ErrReport, ShowsTheMessageInTheInformationBoxAndPutsTheScreenBack) {
    BoxWatcher io;
    memora::Run r{io};
    io.color(0, 3);
    io.cls();
    const platform::Cells before = io.cells;
    ERRREPORT(r, 27);
    // " CHECK PRINTER " is 15 long: centred on column 40 it starts at 40 - 7.5, even: 32.
    EXPECT_EQ(row_text(io.during, 15, 32, 15), " CHECK PRINTER ");
    EXPECT_EQ(attr_at(io.during, 15, 32), attr_of(14, 0));
    EXPECT_NE(dump(io.during, 11, 11).find("-Information-"), std::string::npos);
    EXPECT_EQ(io.bells, 2);
    EXPECT_EQ(io.paused, 3);
    EXPECT_EQ(dump(io.cells), dump(before));
}

}  // namespace
}  // namespace memora::testing
