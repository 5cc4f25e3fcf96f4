// The watched reminder file: read again when it changes, whichever way it was written; a
// file that cannot be read is reported once and the last table read stays; ActFile.Dat
// switches the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/active_file.h"
#include "model/calendar.h"
#include "notify/source.h"
#include "tests/ical/temp_dir.h"
#include "tests/support/reminders.h"

namespace memora::ical {
namespace {

namespace fs = std::filesystem;

// A reminder file of one timed reminder with this note, as memora writes it.
std::string file_with(const std::string& note) {
    // Rows are counted from 1, so the only reminder goes into row 1 and the count passed on is 1.
    ReminderTable table;
    table[1] = testing::remind(DATE2SER(12, 28, 2026)).at(10 * 60, "10:00A").warn(5).note(note);
    return format_reminder_file(table, 1);
}

// Truncating keeps an existing file's inode. The temporary stream closes at the end of the
// statement, so the bytes are written before the caller refreshes.
void write_in_place(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The finished file replaces the old one in a single step, so a reader finds either the old
// content or the new, and the name then leads to a different inode.
void write_by_rename(const fs::path& p, const std::string& bytes) {
    write_in_place(p.string() + ".new", bytes);
    fs::rename(p.string() + ".new", p);
}

// The count is looked at first, so row 1 is not taken for a reminder when the book is empty.
std::string note_of(const ReminderSource& s) {
    return s.book().count ? (*s.book().table)[1].note1 : std::string("(none)");
}

// Only the directory is set. No file is picked, which leaves the choice to ActFile.Dat if there is
// one.
CommonOptions in(const TempDir& d) {
    CommonOptions c;
    c.dir = d.path;
    return c;
}

TEST(ReminderSource, ReadsAgainAfterASaveOrAnEditInPlace) {
    TempDir d;
    const fs::path file = d.path / "Personal.Dat";
    write_in_place(file, file_with("First"));
    ReminderSource source(in(d));
    EXPECT_TRUE(source.refresh());
    EXPECT_EQ(note_of(source), "First");
    EXPECT_FALSE(source.refresh()) << "unchanged: not read again";

    write_by_rename(file, file_with("Saved"));  // memora's way: a new file renamed over
    EXPECT_TRUE(source.refresh());
    EXPECT_EQ(note_of(source), "Saved");

    // This write keeps the inode the rename left behind, so a new inode cannot be the only sign of
    // a change.
    write_in_place(file, file_with("Edited by hand, longer"));
    EXPECT_TRUE(source.refresh());
    EXPECT_EQ(note_of(source), "Edited by hand, longer");
    // The expected path is made canonical because the temporary directory may itself be reached
    // through a symbolic link.
    EXPECT_EQ(source.scope(), (fs::canonical(d.path) / "Personal.Dat").string());
}

TEST(ReminderSource, TheScopeIsTheSameByWhateverPathTheDirectoryIsReached) {
    TempDir d;
    write_in_place(d.path / "Personal.Dat", file_with("One"));
    fs::create_directory_symlink(d.path, d.path.string() + "-link");
    CommonOptions via_link;
    via_link.dir = d.path.string() + "-link";
    const std::string linked = ReminderSource(via_link).scope();
    // The link lies beside the temporary directory, not in it, so it is removed here. fs::remove
    // takes away the link and not the directory it points to.
    fs::remove(d.path.string() + "-link");
    EXPECT_EQ(linked, ReminderSource(in(d)).scope()) << "one record for both watchers";
}

TEST(ReminderSource, AFaultIsReportedOnceAndTheLastTableStays) {
    TempDir d;
    const fs::path file = d.path / "Personal.Dat";
    write_in_place(file, file_with("Good"));
    ReminderSource source(in(d));
    ASSERT_TRUE(source.refresh());

    ::testing::internal::CaptureStderr();
    write_by_rename(file, file_with("Damaged").substr(0, 20));  // ends inside a record
    EXPECT_FALSE(source.refresh());
    // The cause changes from a cut-off file to a missing one, yet nothing more is said, as the
    // file has not been readable in between.
    fs::remove(file);
    EXPECT_FALSE(source.refresh());
    EXPECT_FALSE(source.refresh());
    std::string err = ::testing::internal::GetCapturedStderr();
    // Comparing the whole output shows that three failed refreshes gave one line.
    EXPECT_EQ(err, "memora-ical: cannot read Personal.Dat: run-time error 62 (INPUT PAST END)\n");
    EXPECT_EQ(note_of(source), "Good");
    EXPECT_FALSE(source.readable());

    // Readable in between: the next fault is news again.
    write_in_place(file, file_with("Back"));
    EXPECT_TRUE(source.refresh());
    EXPECT_EQ(note_of(source), "Back");
    ::testing::internal::CaptureStderr();
    fs::remove(file);
    EXPECT_FALSE(source.refresh());
    err = ::testing::internal::GetCapturedStderr();
    // rfind from position 0 asks whether the text starts this way. The missing file gives error
    // 53, where the cut-off one gave 62.
    EXPECT_EQ(err.rfind("memora-ical: cannot read Personal.Dat: run-time error 53", 0), 0u) << err;
}

TEST(ReminderSource, ActFileDatSwitchesTheFileUnlessOnePicked) {
    TempDir d;
    write_in_place(d.path / "Personal.Dat", file_with("Personal"));
    write_in_place(d.path / "Business.Dat", file_with("Business"));
    ReminderSource source(in(d));
    ASSERT_TRUE(source.refresh());
    EXPECT_EQ(note_of(source), "Personal");

    write_by_rename(d.path / "ActFile.Dat", active_file_bytes("Business.Dat", 1));
    // Neither reminder file has changed since the last refresh; the switch alone counts as news,
    // and the scope moves with it.
    EXPECT_TRUE(source.refresh());
    EXPECT_EQ(note_of(source), "Business");
    EXPECT_EQ(source.scope(), (fs::canonical(d.path) / "Business.Dat").string());

    CommonOptions pinned = in(d);
    // File 0 is Personal, and a picked file wins over the ActFile.Dat written above, which still
    // names Business.
    pinned.file = 0;
    ReminderSource personal(pinned);
    ASSERT_TRUE(personal.refresh());
    EXPECT_EQ(note_of(personal), "Personal") << "-f Personal, whatever ActFile.Dat says";
}

TEST(ReminderSource, ASwitchToAnUnreadableFileDropsTheOtherFilesReminders) {
    TempDir d;
    write_in_place(d.path / "Personal.Dat", file_with("Personal"));
    ReminderSource source(in(d));
    ASSERT_TRUE(source.refresh());
    ::testing::internal::CaptureStderr();
    write_by_rename(d.path / "ActFile.Dat", active_file_bytes("Misc.Dat", 2));  // no Misc.Dat
    EXPECT_FALSE(source.refresh());
    ::testing::internal::GetCapturedStderr();
    // A fault in the same file keeps the last table, but here that table belongs to Personal.Dat.
    // Keeping it would ring one file's reminders while another is chosen, so the book is emptied
    // although refresh() returned false.
    EXPECT_EQ(source.book().count, 0);
}

}  // namespace
}  // namespace memora::ical
