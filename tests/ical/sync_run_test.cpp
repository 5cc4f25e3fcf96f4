// Whole syncs of two data directories ("machines") through one vdir, with memora's real
// files, the export and the import: what one machine does reaches the other, the update
// pass and a second sync write nothing, a conflict keeps both versions, items memora
// holds only as their next occurrence are never rewritten, and the run lock holds.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cli/options.h"
#include "ical/libical.h"
#include "model/active_file.h"
#include "model/calendar.h"
#include "model/reminder_file.h"
#include "model/schedule.h"
#include "model/times.h"
#include "platform/run_lock.h"
#include "sync/guards.h"
#include "sync/run.h"
#include "sync/vdir.h"
#include "tests/ical/temp_dir.h"
#include "tests/support/reminders.h"

namespace memora::ical {
namespace {

namespace fs = std::filesystem;
using testing::remind;

const double MONDAY = DATE2SER(12, 28, 2026);
constexpr std::time_t STAMP = 1798444800;  // any fixed time

class SyncRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"A", "B", "vdir", "A.vdir", "B.vdir"})
            fs::create_directory(root_ / d);
    }

    fs::path dir(const std::string& machine) { return root_ / machine; }
    // The server's copy of the calendar; each machine syncs a vdir of its own with it.
    fs::path vdir() { return root_ / "vdir"; }
    fs::path vdir_of(const std::string& machine) { return root_ / (machine + ".vdir"); }

    // What vdirsyncer does between rounds: `to` made the same as `from`, item by item,
    // rewriting only the items that differ.
    static void mirror(const fs::path& from, const fs::path& to) {
        auto items = [](const fs::path& d) {
            std::map<std::string, std::string> out;
            for (const auto& f : fs::directory_iterator(d)) {
                const std::string name = f.path().filename().string();
                if (name[0] == '.' || !name.ends_with(".ics")) continue;
                std::ifstream in(f.path(), std::ios::binary);
                out[name] = std::string(std::istreambuf_iterator<char>(in), {});
            }
            return out;
        };
        const auto want = items(from), have = items(to);
        for (const auto& [name, bytes] : have)
            if (!want.count(name)) fs::remove(to / name);
        for (const auto& [name, bytes] : want) {
            const auto it = have.find(name);
            if (it != have.end() && it->second == bytes) continue;
            std::ofstream(to / (".tmp-" + name), std::ios::binary) << bytes;
            fs::rename(to / (".tmp-" + name), to / name);
        }
    }

    void put(const std::string& machine, std::vector<Reminder> rems) {
        ReminderBook book;
        for (Reminder& r : rems) (*book.table)[++book.count] = std::move(r);
        platform::Files files(dir(machine));
        save_reminder_book(files, "Personal.Dat", book);
    }
    ReminderBook book(const std::string& machine) {
        platform::Files files(dir(machine));
        return load_reminder_book(files, "Personal.Dat");
    }
    std::vector<Reminder> live(const std::string& machine) {
        ReminderBook b = book(machine);
        std::vector<Reminder> out;
        for (int i = 1; i <= b.count; ++i)
            if ((*b.table)[i].date >= 1 && (*b.table)[i].warnMinutes < PASTMARK)
                out.push_back((*b.table)[i]);
        return out;
    }
    std::vector<std::string> notes(const std::string& machine) {
        std::vector<std::string> out;
        for (const Reminder& r : live(machine))
            out.push_back(r.note1 + "/" + std::to_string(r.warnMinutes));
        std::sort(out.begin(), out.end());
        return out;
    }
    SyncReport sync(const std::string& machine, double today = MONDAY, SyncOptions options = {}) {
        CommonOptions common;
        common.dir = dir(machine);
        DataDir data(common);
        mirror(vdir(), vdir_of(machine));
        SyncReport r = run_sync(data, vdir_of(machine), today, STAMP, options);
        mirror(vdir_of(machine), vdir());
        return r;
    }
    // Removes the machine's sync state, as if it had been lost; the number of files removed.
    int remove_state_files(const std::string& machine) {
        int removed = 0;
        for (const auto& f : fs::directory_iterator(dir(machine)))
            if (f.path().extension() == ".state") removed += fs::remove(f.path());
        return removed;
    }
    // Every vdir file with its etag, and the data directory's files with theirs.
    std::map<std::string, std::string> disk() {
        std::map<std::string, std::string> out;
        for (const fs::path& d : {vdir(), dir("A"), dir("B")})
            for (const auto& f : fs::directory_iterator(d)) {
                struct stat st {};
                ::stat(f.path().c_str(), &st);
                out[f.path().string()] = std::to_string(st.st_ino) + "-" +
                                         std::to_string(st.st_mtim.tv_nsec) + "-" +
                                         std::to_string(st.st_size);
            }
        return out;
    }
    static bool wrote_nothing(const SyncReport& r) {
        return r.written == 0 && r.removed == 0 && r.added == 0 && r.erased == 0;
    }

    TempDir tmp_{"memora-sync-run"};
    const fs::path root_ = tmp_.path;
};

std::vector<Reminder> every_kind() {
    return {
        remind(MONDAY).at_shown(9 * 60 + 30).warn(15).note("Dentist *"),
        remind(MONDAY + 1).kind("WK").note("Weekly review"),
        remind(MONDAY + 2).kind("BW").at_shown(14 * 60).note("Payroll"),
        remind(MONDAY).kind("MN").at_shown(12 * 60 + 30).warn(5).note("Board, fourth Monday"),
        remind(MONDAY + 1).kind("MN").note("Fifth week Tuesday"),
        remind(MONDAY + 3).kind("TH").note("Last Thursday"),
        remind(MONDAY).kind("FR").note("Last Friday, dated off the rule"),
        remind(DATE2SER(2, 29, 2028)).kind("YR").at_shown(7 * 60 + 15).note("Leap day"),
        remind(MONDAY + 1).status("TD").note("Hidden one-time"),
        remind(MONDAY + 8).kind("WK").at_shown(8 * 60).warn(10).status("TD").note("Hidden weekly"),
    };
}

TEST_F(SyncRun, EveryKindReachesTheOtherMachineByteForByte) {
    auto rems = every_kind();
    rems[0].note2 = "Room 4";
    put("A", rems);
    EXPECT_EQ(sync("A").written, 10);
    EXPECT_EQ(sync("B").added, 10);
    platform::Files a(dir("A")), b(dir("B"));
    EXPECT_EQ(b.read("Personal.Dat"), a.read("Personal.Dat"));

    const auto before = disk();
    EXPECT_TRUE(wrote_nothing(sync("A")));
    EXPECT_TRUE(wrote_nothing(sync("B")));
    EXPECT_EQ(disk(), before) << "a second sync touched a file";
}

// A week of memora's own life: the update pass moves the repeating reminders on, makes
// past-occurrence copies, ends the temporary deletes and drops old copies. None of it is
// a change to sync.
TEST_F(SyncRun, UpdatePassesWriteNothingAnywhere) {
    put("A", every_kind());
    sync("A");
    sync("B");
    const auto before = disk();
    for (int day = 1; day <= 9; ++day) {
        SCOPED_TRACE(day);
        for (const char* m : {"A", "B"}) {
            ReminderBook b = book(m);
            b.count = update_pass(*b.table, b.count, MONDAY + day);
            platform::Files files(dir(m));
            save_reminder_book(files, "Personal.Dat", b);
        }
        const auto vdir_before = Vdir(vdir()).list();
        ASSERT_EQ(vdir_before.size(), every_kind().size());
        EXPECT_TRUE(wrote_nothing(sync("A", MONDAY + day)));
        EXPECT_TRUE(wrote_nothing(sync("B", MONDAY + day)));
        const auto vdir_after = Vdir(vdir()).list();
        ASSERT_EQ(vdir_after.size(), vdir_before.size());
        for (std::size_t i = 0; i < vdir_after.size(); ++i)
            EXPECT_EQ(vdir_after[i].etag, vdir_before[i].etag) << vdir_after[i].href;
    }
    (void)before;
}

TEST_F(SyncRun, AddChangeEraseAndTemporaryDeleteReachTheOtherMachine) {
    put("A", {remind(MONDAY + 3).kind("WK").note("Gym"), remind(MONDAY + 4).note("Call Bob"),
              remind(MONDAY + 5).note("Dinner")});
    sync("A");
    sync("B");
    auto href_of = [&](const std::string& summary) {
        Vdir v(vdir());
        for (const VdirFile& f : v.list())
            if (v.read(f.href).find("SUMMARY:" + summary + "\r\n") != std::string::npos)
                return f.href;
        return std::string();
    };
    const std::string call = href_of("Call Bob");
    // On A: a note changed, one erased, one temporarily deleted, one added.
    put("A", {remind(MONDAY + 3).kind("WK").status("TD").note("Gym"),
              remind(MONDAY + 4).note("Call Bob at 5"),
              remind(MONDAY + 6).kind("YR").note("Anniversary")});
    sync("A");
    sync("B");
    EXPECT_EQ(notes("B"), (std::vector<std::string>{"Anniversary/0", "Call Bob at 5/0", "Gym/0"}));
    for (const Reminder& r : live("B")) {
        if (r.note1 == "Gym") {
            EXPECT_EQ(r.status, "TD");
        }
    }
    EXPECT_EQ(Vdir(vdir()).list().size(), 3u) << "the old version's item is left behind";
    EXPECT_EQ(href_of("Call Bob at 5"), call) << "the edit is not the same item";
    // And back: B takes the temporary delete away, A follows.
    std::vector<Reminder> b = live("B");
    for (Reminder& r : b) r.status = "ON";
    put("B", b);
    sync("B");
    sync("A");
    EXPECT_EQ(notes("A"), (std::vector<std::string>{"Anniversary/0", "Call Bob at 5/0", "Gym/0"}));
    for (const Reminder& r : live("A")) {
        EXPECT_EQ(r.status, "ON") << r.note1;
    }
}

TEST_F(SyncRun, AConflictKeepsBothVersionsOnBothMachines) {
    put("A", {remind(MONDAY + 3).at_shown(10 * 60).warn(5).note("Budget"),
              remind(MONDAY + 4).at_shown(9 * 60).note("Review")});
    sync("A");
    sync("B");
    // The same reminders changed on both machines before either syncs: one by its warning,
    // one by its note.
    put("A", {remind(MONDAY + 3).at_shown(10 * 60).warn(30).note("Budget"),
              remind(MONDAY + 4).at_shown(9 * 60).note("Review A")});
    put("B", {remind(MONDAY + 3).at_shown(10 * 60).warn(60).note("Budget"),
              remind(MONDAY + 4).at_shown(9 * 60).note("Review B")});
    sync("A");
    sync("B");
    sync("A");
    const std::vector<std::string> both = {"Budget/30", "Budget/60", "Review A/0", "Review B/0"};
    EXPECT_EQ(notes("A"), both);
    EXPECT_EQ(notes("B"), both);
    EXPECT_EQ(Vdir(vdir()).list().size(), 4u);
    const auto settled = disk();
    EXPECT_TRUE(wrote_nothing(sync("A")));
    EXPECT_TRUE(wrote_nothing(sync("B")));
    EXPECT_EQ(disk(), settled);
}

// A daily meeting from a phone: memora holds its next occurrence, and the item stays as
// the phone wrote it while nothing changes in memora.
TEST_F(SyncRun, AnItemMemoraCannotExpressIsHeldAsItsNextOccurrence) {
    const std::string daily =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
        "UID:standup-1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261201T091500\r\n"
        "RRULE:FREQ=DAILY\r\nSUMMARY:Standup\r\nLOCATION:Room 2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::ofstream(vdir() / "standup.ics", std::ios::binary) << daily;
    sync("B");
    ASSERT_EQ(live("B").size(), 1u);
    EXPECT_EQ(live("B")[0].date, MONDAY);
    EXPECT_EQ(live("B")[0].kind, "OT");
    const auto before = disk();
    EXPECT_TRUE(wrote_nothing(sync("B")));
    EXPECT_EQ(disk(), before);

    // Its occurrence passes: the next one comes in, and the item is left alone.
    ReminderBook b = book("B");
    b.count = update_pass(*b.table, b.count, MONDAY + 1);
    platform::Files files(dir("B"));
    save_reminder_book(files, "Personal.Dat", b);
    EXPECT_EQ(sync("B", MONDAY + 1).added, 1);
    EXPECT_EQ(live("B")[0].date, MONDAY + 1);
    std::ifstream in(vdir() / "standup.ics", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), daily);
}

// What one machine does to an occurrence held from a series reaches the other and the
// phone: an edit as a changed occurrence of the series (RECURRENCE-ID), an erase as an
// EXDATE; an edit that is no longer the series' next occurrence leaves it out of the
// series and becomes an item of its own. Never two standups on one day, anywhere.
TEST_F(SyncRun, AnOccurrenceHeldFromASeriesChangesInTheSeries) {
    std::ofstream(vdir() / "standup.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
           "UID:standup-1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261201T091500\r\n"
           "DTEND:20261201T093000\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Standup\r\n"
           "LOCATION:Room 2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    put("A", {remind(MONDAY + 5).note("Other")});
    sync("A");
    sync("B");
    auto standups = [&](const std::string& m) {
        std::vector<std::string> out;
        for (const Reminder& r : live(m))
            if (r.note1 != "Other")
                out.push_back(std::to_string(static_cast<int>(r.date - MONDAY)) + " " + r.timeText +
                              " " + r.note1);
        return out;
    };
    ASSERT_EQ(standups("B"), (std::vector<std::string>{"0 9:15A Standup"}));

    // B moves Monday's standup to 11:00.
    std::vector<Reminder> b = live("B");
    for (Reminder& r : b)
        if (r.note1 == "Standup") {
            r.timeFraction = 11.0f * 60 / 1440;
            r.timeText = time_text(r.timeFraction, 12);
        }
    put("B", b);
    EXPECT_EQ(sync("B").written, 1);
    const std::string item = Vdir(vdir()).read("standup.ics");
    EXPECT_NE(item.find("RECURRENCE-ID:20261228T091500\r\nDTSTART:20261228T110000\r\n"
                        "DTEND:20261228T111500\r\n"),
              std::string::npos)
        << item;
    EXPECT_TRUE(wrote_nothing(sync("B")));
    sync("A");
    EXPECT_EQ(standups("A"), (std::vector<std::string>{"0 11:00A Standup"}));

    // A erases it: left out of the series, and Tuesday's comes in on both.
    std::vector<Reminder> a = live("A");
    std::erase_if(a, [](const Reminder& r) { return r.note1 != "Other"; });  // the standup
    put("A", a);
    EXPECT_EQ(sync("A").added, 1);
    sync("B");
    EXPECT_EQ(standups("A"), (std::vector<std::string>{"1 9:15A Standup"}));
    EXPECT_EQ(standups("B"), standups("A"));
    const std::string erased = Vdir(vdir()).read("standup.ics");
    EXPECT_NE(erased.find("EXDATE:20261228T091500\r\n"), std::string::npos) << erased;
    EXPECT_EQ(erased.find("RECURRENCE-ID"), std::string::npos) << erased;

    // B moves Tuesday's to Thursday, after Wednesday's: Wednesday's is then the next of
    // the series, so Thursday's is an item of its own.
    b = live("B");
    for (Reminder& r : b)
        if (r.note1 == "Standup") r.date = MONDAY + 3;
    put("B", b);
    EXPECT_EQ(sync("B").written, 2);
    sync("A");
    EXPECT_EQ(standups("A"), (std::vector<std::string>{"2 9:15A Standup", "3 9:15A Standup"}));
    EXPECT_EQ(standups("B"), standups("A"));
    EXPECT_NE(Vdir(vdir()).read("standup.ics").find("EXDATE:20261229T091500"), std::string::npos);
    EXPECT_TRUE(wrote_nothing(sync("A")));
    EXPECT_TRUE(wrote_nothing(sync("B")));
}

// A weekly item from a phone, with what memora does not keep: a change made in memora
// rewrites the item in place and keeps the rest.
TEST_F(SyncRun, AChangeInMemoraKeepsWhatElseAPhonesItemHeld) {
    const std::string choir =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
        "UID:choir-1\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20261230T180000\r\n"
        "RRULE:FREQ=WEEKLY\r\nSUMMARY:Choir\r\nLOCATION:St. Mary's\r\nCATEGORIES:MUSIC\r\n"
        "SEQUENCE:2\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT20M\r\nDESCRIPTION:Choir\r\n"
        "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::ofstream(vdir() / "choir.ics", std::ios::binary) << choir;
    EXPECT_EQ(sync("B").added, 1);
    std::vector<Reminder> b = live("B");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].kind, "WK");
    EXPECT_EQ(b[0].warnMinutes, 20);
    b[0].warnMinutes = 45;
    put("B", b);
    const SyncReport r = sync("B");
    EXPECT_EQ(r.written, 1);
    ASSERT_EQ(Vdir(vdir()).list().size(), 1u);
    const std::string now = Vdir(vdir()).read("choir.ics");
    for (const char* kept : {"UID:choir-1\r\n", "LOCATION:St. Mary's\r\n", "CATEGORIES:MUSIC\r\n",
                             "SEQUENCE:3\r\n", "TRIGGER:-PT45M\r\n", "RRULE:FREQ=WEEKLY\r\n"})
        EXPECT_NE(now.find(kept), std::string::npos) << kept << " in\n" << now;
    EXPECT_EQ(now.find("-PT20M"), std::string::npos);
    EXPECT_TRUE(wrote_nothing(sync("B")));
}

// The properties of an item's event (and its calendar's zones), one list per name, to
// compare an item before and after a change: the stamp and the sequence number left out.
std::map<std::string, std::vector<std::string>> event_properties(const std::string& text) {
    std::map<std::string, std::vector<std::string>> out;
    ComponentPtr cal{icalparser_parse_string(text.c_str())};
    if (!cal) return out;
    auto line = [](const char* s) {
        std::string t = s;
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        return t;
    };
    for (icalcomponent* z = icalcomponent_get_first_component(cal.get(), ICAL_VTIMEZONE_COMPONENT);
         z; z = icalcomponent_get_next_component(cal.get(), ICAL_VTIMEZONE_COMPONENT))
        out["VTIMEZONE"].push_back(line(icalcomponent_as_ical_string(z)));
    icalcomponent* ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
    if (!ev) return out;
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_ANY_PROPERTY)) {
        const std::string name = icalproperty_get_property_name(p);
        if (name == "DTSTAMP" || name == "SEQUENCE" || name == "LAST-MODIFIED") continue;
        out[name].push_back(line(icalproperty_as_ical_string(p)));
    }
    for (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT))
        out["VALARM"].push_back(line(icalcomponent_as_ical_string(a)));
    return out;
}

constexpr const char* NEW_YORK =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\nDTSTART:19701101T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
    "TZNAME:EST\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "TZNAME:EDT\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

std::string phone_item(const std::string& zones, const std::string& event) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n" + zones +
           "BEGIN:VEVENT\r\nDTSTAMP:20261201T000000Z\r\nSEQUENCE:1\r\n" + event +
           "LOCATION:Room 7\r\nATTENDEE;CN=Ann:mailto:ann@example.org\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The process's time zone for one test, put back after.
struct LocalZone {
    explicit LocalZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) before = tz;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~LocalZone() {
        if (before)
            ::setenv("TZ", before->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::optional<std::string> before;
};

// Items from a phone, each changed in memora in one way: the item keeps everything but
// what memora changed, property by property — the zone of its start (memora's minute
// converted into it), its end (moved with the start), its other alarm, the first year of
// a birthday, its location and attendees, and its time zone.
//
// The user is in Chicago, an hour from New York all year, so the weekly New York meeting is
// memora's weekly reminder at 9:00A: a series whose local minute moved with the daylight
// saving dates would be held as its next occurrence, which another test takes up.
TEST_F(SyncRun, AChangeInMemoraRewritesOnlyWhatChanged) {
    const LocalZone chicago("America/Chicago");
    struct Case {
        std::string href, text;
        std::string note;                                         // the reminder's note 1 in memora
        std::function<void(Reminder&)> change;                    // what the user does in memora
        std::map<std::string, std::vector<std::string>> changed;  // the properties it changes
    };
    const std::string alarms =
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Call\r\nEND:VALARM\r\n"
        "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-P1D\r\nEND:VALARM\r\n";
    const std::vector<Case> cases = {
        {"planning.ics",
         phone_item(NEW_YORK,
                    "UID:planning\r\nDTSTART;TZID=America/New_York:20261230T100000\r\n"
                    "DTEND;TZID=America/New_York:20261230T110000\r\nRRULE:FREQ=WEEKLY\r\n"
                    "SUMMARY:Planning\r\n"),
         "Planning",
         [](Reminder& r) { r.status = "TD"; },
         {{"DTSTART", {"DTSTART;TZID=America/New_York:20270106T100000"}},
          {"DTEND", {"DTEND;TZID=America/New_York:20270106T110000"}},
          {"X-MEMORA-HIDDEN", {"X-MEMORA-HIDDEN;VALUE=DATE:20261230"}}}},
        {"review.ics",
         phone_item(NEW_YORK,
                    "UID:review\r\nDTSTART;TZID=America/New_York:20261229T090000\r\n"
                    "DTEND;TZID=America/New_York:20261229T093000\r\nSUMMARY:Review\r\n"),
         "Review",
         [](Reminder& r) {
             r.timeFraction = static_cast<float>(14 * 60 + 30) / 1440.0f;
             r.timeText = time_text(r.timeFraction, 12);
         },
         {{"DTSTART", {"DTSTART;TZID=America/New_York:20261229T153000"}},
          {"DTEND", {"DTEND;TZID=America/New_York:20261229T160000"}}}},
        {"call.ics",
         phone_item("",
                    "UID:call\r\nDTSTART:20261231T150000Z\r\nDTEND:20261231T160000Z\r\n"
                    "SUMMARY:Call\r\n" +
                        alarms),
         "Call",
         [](Reminder& r) { r.warnMinutes = 30; },
         {{"VALARM",
           {"BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Call\r\nTRIGGER:-PT30M\r\nEND:VALARM",
            "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-P1D\r\nEND:VALARM"}}}},
        {"anna.ics",
         phone_item("",
                    "UID:anna\r\nDTSTART;VALUE=DATE:19850314\r\nRRULE:FREQ=YEARLY\r\n"
                    "SUMMARY:Anna's birthday\r\n"),
         "Anna's birthday",
         [](Reminder& r) { r.note1 = "Anna's birthday, call her"; },
         {{"SUMMARY", {"SUMMARY:Anna's birthday\\, call her"}}}},
    };
    for (const Case& c : cases) std::ofstream(vdir() / c.href, std::ios::binary) << c.text;
    EXPECT_EQ(sync("B").added, static_cast<int>(cases.size()));
    std::vector<Reminder> b = live("B");
    for (const Case& c : cases) {
        auto it =
            std::find_if(b.begin(), b.end(), [&](const Reminder& r) { return r.note1 == c.note; });
        ASSERT_NE(it, b.end()) << c.note;
        c.change(*it);
    }
    put("B", b);
    EXPECT_EQ(sync("B").written, static_cast<int>(cases.size()));
    for (const Case& c : cases) {
        auto want = event_properties(c.text);
        for (const auto& [name, lines] : c.changed) want[name] = lines;
        const std::string now = Vdir(vdir()).read(c.href);
        EXPECT_EQ(event_properties(now), want) << c.href << ":\n" << now;
    }
    EXPECT_TRUE(wrote_nothing(sync("B")));
    // The other machine takes each in as memora wrote it.
    sync("A");
    auto seen = [&](const std::string& m) {
        std::vector<std::string> out;
        for (const Reminder& r : live(m))
            out.push_back(r.note1 + "|" + r.status + "|" + std::to_string(r.warnMinutes) + "|" +
                          r.timeText + "|" + std::to_string(r.date));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(seen("A"), seen("B"));
}

// A sync killed before it recorded anything, or a state file lost: the next sync pairs
// every reminder with its item by content, also for reminders whose item gives them back
// in a normal form (a warning without a time, which cannot ring; note 1 without the
// marker that note 2 calls for), and writes nothing.
TEST_F(SyncRun, ALostStateIsRebuiltFromTheContents) {
    Reminder no_marker = remind(MONDAY + 2).note("Plans");
    no_marker.note2 = "more";
    put("A", {remind(MONDAY + 1).kind("WK").warn(30).note("Untimed, warned"), no_marker,
              remind(MONDAY + 3).kind("YR").at_shown(8 * 60).warn(10).note("Timed")});
    EXPECT_EQ(sync("A").written, 3);
    ASSERT_EQ(remove_state_files("A"), 1);
    const auto before = Vdir(vdir()).list();
    const SyncReport again = sync("A");
    EXPECT_TRUE(wrote_nothing(again));
    EXPECT_EQ(Vdir(vdir()).list().size(), before.size());
    EXPECT_EQ(live("A").size(), 3u);
}

std::string failure_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Failure& e) {
        return e.message;
    }
    return "";
}

// Every item gone from the vdir, or every reminder from the file (or the file itself),
// is refused and changes nothing anywhere; with --force-delete it is the erase. A part
// gone is an ordinary erase. The last reminder erased through the vdir leaves the file
// as memora's own erase does: one blank record, not an empty file.
TEST_F(SyncRun, AnEmptiedSideIsRefusedUnlessForced) {
    const std::vector<Reminder> three = {remind(MONDAY + 1).note("One"),
                                         remind(MONDAY + 2).kind("WK").note("Two"),
                                         remind(MONDAY + 3).note("Three")};
    put("A", three);
    sync("A");
    sync("B");
    const SyncOptions force{true};

    // The vdir emptied (A's own, as `rm vdir/*.ics` would).
    for (const VdirFile& f : Vdir(vdir_of("A")).list()) fs::remove(vdir_of("A") / f.href);
    CommonOptions common;
    common.dir = dir("A");
    const auto before = disk();
    const std::string why = failure_of([&] {
        DataDir data(common);
        run_sync(data, vdir_of("A"), MONDAY, STAMP);
    });
    EXPECT_NE(why.find("every item of the last sync (3) is gone from the vdir"), std::string::npos)
        << why;
    EXPECT_NE(why.find("--force-delete"), std::string::npos) << why;
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(live("A").size(), 3u);
    mirror(vdir(), vdir_of("A"));  // vdirsyncer brings them back

    // The reminder file emptied, then missing: refused, the server keeps all three.
    put("B", {});
    EXPECT_NE(failure_of([&] { sync("B"); })
                  .find("every reminder of the last sync (3) is gone "
                        "from Personal.Dat"),
              std::string::npos);
    fs::remove(dir("B") / "Personal.Dat");
    EXPECT_NE(failure_of([&] { sync("B"); }).find("Personal.Dat is missing"), std::string::npos);
    EXPECT_EQ(Vdir(vdir()).list().size(), 3u);
    EXPECT_EQ(live("A").size(), 3u);

    // A part erased is an ordinary erase; then the last one, with --force-delete.
    put("B", {three[0]});
    EXPECT_EQ(sync("B").removed, 2);
    put("B", {});
    EXPECT_THROW(sync("B"), Failure);
    EXPECT_EQ(sync("B", MONDAY, force).removed, 1);
    // The other machine meets an emptied vdir too, and is told the same.
    EXPECT_THROW(sync("A"), Failure);
    EXPECT_EQ(sync("A", MONDAY, force).erased, 3);
    const ReminderBook b = book("A");
    EXPECT_EQ(b.count, 1);
    EXPECT_LT((*b.table)[1].date, 1);
}

// A vdir belongs to the reminder file and data directory it was first synced with: the
// active file switched, another data directory, or a lost state file changes nothing, and
// the refusal says which file the vdir belongs to and how to go on.
TEST_F(SyncRun, AVdirBelongsToOneReminderFileOfOneDataDirectory) {
    put("A", {remind(MONDAY + 1).note("Personal one"),
              remind(MONDAY + 2).kind("WK").note("Personal two")});
    sync("A");
    platform::Files files(dir("A"));
    ReminderBook business;
    (*business.table)[++business.count] = remind(MONDAY + 3).note("Business one");
    save_reminder_book(files, "Business.Dat", business);
    write_active_file(files, "Business.Dat", 1);  // Alt-M, S, Business in memora
    const auto before = disk();
    const std::string why = failure_of([&] { sync("A"); });
    EXPECT_NE(why.find("belongs to Personal.Dat in " + dir("A").string()), std::string::npos)
        << why;
    EXPECT_NE(why.find("Sync it with -f Personal, or give Business.Dat a vdir"), std::string::npos)
        << why;
    EXPECT_EQ(disk(), before);

    // -f Personal is the way; the state lost, the pairing still holds.
    CommonOptions personal;
    personal.dir = dir("A");
    personal.file = 0;
    {
        DataDir data(personal);
        EXPECT_TRUE(wrote_nothing(run_sync(data, vdir_of("A"), MONDAY, STAMP)));
    }
    ASSERT_EQ(remove_state_files("A"), 1);
    EXPECT_NE(failure_of([&] { sync("A"); }).find("belongs to Personal.Dat"), std::string::npos);

    // Another data directory with A's vdir.
    put("B", {remind(MONDAY + 4).note("B's own")});
    const std::string elsewhere = failure_of([&] {
        CommonOptions b;
        b.dir = dir("B");
        DataDir data(b);
        run_sync(data, vdir_of("A"), MONDAY, STAMP);
    });
    EXPECT_NE(
        elsewhere.find("belongs to Personal.Dat of another data directory (" + dir("A").string() +
                       " when it was paired); nothing synced. Sync it " + "there (-C " +
                       dir("A").string() + " -f Personal), or give " + dir("B").string()),
        std::string::npos)
        << elsewhere;
    // A copy of both elsewhere (a backup put back) is still a pair.
    fs::copy(dir("A"), root_ / "A2");
    fs::copy(vdir_of("A"), root_ / "A2.vdir");
    CommonOptions copy;
    copy.dir = root_ / "A2";
    copy.file = 0;
    DataDir copied(copy);
    EXPECT_TRUE(wrote_nothing(run_sync(copied, root_ / "A2.vdir", MONDAY, STAMP)));
    EXPECT_EQ(live("A").size(), 2u);
    EXPECT_EQ(Vdir(vdir_of("A")).list().size(), 2u);
}

// A vdir synced before pairings were recorded: the state of the file it was synced with
// says where it belongs.
TEST_F(SyncRun, AVdirSyncedWithoutAPairingBelongsToTheFileWithItsState) {
    put("A", {remind(MONDAY + 1).note("Personal one")});
    sync("A");
    fs::remove(vdir_of("A") / PAIRING_FILE);
    platform::Files files(dir("A"));
    write_active_file(files, "Business.Dat", 1);
    EXPECT_NE(failure_of([&] { sync("A"); }).find("belongs to Personal.Dat"), std::string::npos);
    write_active_file(files, "Personal.Dat", 0);
    EXPECT_TRUE(wrote_nothing(sync("A")));
    EXPECT_TRUE(fs::exists(vdir_of("A") / PAIRING_FILE)) << "recorded now";
}

// memora holds 600 reminders: items that do not fit wait in the vdir, are offered again
// at each sync without being doubled, and come in once there is room.
TEST_F(SyncRun, ItemsWaitInTheVdirWhileTheFileIsFull) {
    put("A", {remind(MONDAY + 1).note("One"), remind(MONDAY + 2).note("Two"),
              remind(MONDAY + 3).note("Three")});
    sync("A");
    std::vector<Reminder> full;
    for (int i = 0; i < MAXSLOTS - 1; ++i) full.push_back(remind(MONDAY + 10 + i).note("Full"));
    put("B", full);
    const SyncReport first = sync("B");
    EXPECT_EQ(first.added, 1);
    EXPECT_EQ(first.waiting, 2);
    EXPECT_EQ(book("B").count, MAXSLOTS);
    const SyncReport again = sync("B");
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.waiting, 2);
    EXPECT_EQ(again.written, 0) << "a waiting item is not the reminders' business";
    std::vector<Reminder> now = live("B");
    std::erase_if(now, [](const Reminder& r) {
        return r.note1 == "Full" && r.date > MONDAY + 10 + MAXSLOTS - 12;
    });
    put("B", now);
    const SyncReport room = sync("B");
    EXPECT_EQ(room.added, 2);
    EXPECT_EQ(room.waiting, 0);
    std::vector<std::string> small;
    for (const Reminder& r : live("B"))
        if (r.note1 != "Full") small.push_back(r.note1);
    std::sort(small.begin(), small.end());
    EXPECT_EQ(small, (std::vector<std::string>{"One", "Three", "Two"}));
}

TEST_F(SyncRun, RefusesWhileMemoraRunsAndNeverWritesOverADamagedFile) {
    put("A", {remind(MONDAY + 3).note("Gym")});
    {
        platform::RunLock lock(dir("A"));
        try {
            sync("A");
            ADD_FAILURE() << "synced while memora runs";
        } catch (const Failure& f) {
            EXPECT_NE(f.message.find(" (pid " + std::to_string(::getpid()) + ") is running in "),
                      std::string::npos)
                << f.message;
        }
    }
    EXPECT_TRUE(Vdir(vdir()).list().empty());
    std::ofstream(dir("A") / "Personal.Dat", std::ios::binary | std::ios::app) << " 5 \r\n";
    EXPECT_THROW(sync("A"), Failure);
    EXPECT_TRUE(Vdir(vdir()).list().empty());
}

}  // namespace
}  // namespace memora::ical
