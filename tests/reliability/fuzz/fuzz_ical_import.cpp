// memora-ical import's reader: any bytes (a byte order mark, empty values and the malformed
// forms the scan repairs among them) either are refused with a message that names a line,
// or parse, each repair naming its line; then every event becomes a reminder the reminder file can
// hold (a date of memora's calendar from today on, a kind memora knows, texts within their fields
// on one line, a warning of 0-999 only with a time, the time text memora writes) or is skipped with
// a reason; and the reminders go through the file's writer and reader unchanged in number. No
// crash, no hang, no leak in libical's hands either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "ical/data_dir.h"
#include "ical/event_in.h"
#include "model/calendar.h"
#include "model/kinds.h"
#include "model/reminder_file.h"
#include "model/schedule.h"
#include "model/times.h"
#include "platform/errors.h"
#include "tests/reliability/fuzz/fuzz_support.h"

using namespace memora;
using namespace memora::ical;

namespace {

const double TODAY = DATE2SER(12, 20, 2026);
const double FIRST = DATE2SER(1, 1, 1980), LAST = DATE2SER(12, 31, 2079);

bool known_kind(const std::string& kind) { return find_kind(kind) != nullptr; }

bool one_line(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

void check(const EventImport& in) {
    if (in.how == ImportHow::Skipped) {
        if (in.reason.empty()) fuzz::broken("skipped without a reason");
        return;
    }
    const Reminder& r = in.rem;
    if (r.date < FIRST || r.date > LAST || r.date < TODAY)
        fuzz::broken("a date outside memora's calendar or past");
    if (!known_kind(r.kind)) fuzz::broken("a kind memora does not know");
    if (in.how == ImportHow::NextOccurrence && r.kind != "OT")
        fuzz::broken("a next occurrence that repeats");
    if (r.status != "ON") fuzz::broken("a status other than ON");
    if (r.note1.empty() || r.note1.size() > 42 || r.note2.size() > 44 || r.note3.size() > 44)
        fuzz::broken("a note longer than its field");
    if (!one_line(r.note1) || !one_line(r.note2) || !one_line(r.note3))
        fuzz::broken("a note of two lines");
    const bool marked = r.note1.size() >= 2 && r.note1.compare(r.note1.size() - 2, 2, " *") == 0;
    if (!r.note2.empty() && !marked) fuzz::broken("detail lines without the marker on note 1");
    if (r.note2.empty() && r.note1.size() > 40)
        fuzz::broken("note 1 past 40 places without the marker");
    if (r.warnMinutes < 0 || r.warnMinutes > 999) fuzz::broken("a warning out of 0-999");
    if (r.warnMinutes > 0 && r.timeFraction == 0) fuzz::broken("a warning without a time");
    if (r.timeFraction < 0 || r.timeFraction >= 1) fuzz::broken("a time outside the day");
    if (r.timeText != time_text(r.timeFraction, 12))
        fuzz::broken("a time text memora would not write");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zone = [] {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        return true;
    }();
    (void)zone;
    static auto table = std::make_unique<ReminderTable>();
    static auto again = std::make_unique<ReminderTable>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParsedCalendar cal;
    try {
        cal = parse_calendar(text, "fuzz.ics");
    } catch (const Failure& f) {
        if (f.message.rfind("fuzz.ics: line ", 0) != 0)
            fuzz::broken("a refusal that names no line");
        return 0;
    }
    for (const Repair& r : cal.scan.repairs)
        if (r.line < 1 || r.count < 1 || r.what.empty())
            fuzz::broken("a repair that names no line");
    const Config cfg;
    int count = 0;
    for (icalcomponent* event : cal.events()) {
        const EventImport in = event_reminder(cal, event, cfg, TODAY);
        check(in);
        if (in.how != ImportHow::Skipped && count < MAXSLOTS) (*table)[++count] = in.rem;
    }
    if (count == 0) return 0;
    const std::string bytes = format_reminder_file(*table, count);
    int back = -1;
    try {
        back = parse_reminder_file(bytes, *again);
    } catch (const RuntimeError&) {
        fuzz::broken("imported reminders write a file that does not load");
    }
    if (back != count) fuzz::broken("imported reminders change in number through the file");
    for (int i = 1; i <= count; ++i)
        if ((*again)[i].note1 != (*table)[i].note1 || (*again)[i].kind != (*table)[i].kind)
            fuzz::broken("an imported reminder changes through the file");
    return 0;
}
