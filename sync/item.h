// One reminder as one vdir item and back, on top of the export and import mappings
// (event_out.h, event_in.h): the item is a VCALENDAR holding the reminder's VEVENT.
// Sync adds one thing the export leaves out: a temporarily deleted one-time reminder,
// which has no occurrence to show, goes out as a cancelled event that names its hidden
// date, so the other machines hide it too and it can come back.
#pragma once
#include <ctime>
#include <string>

#include "model/reminder.h"
#include "sync/plan.h"

namespace memora::ical {

// Whether sync keeps the reminder in step: a live reminder (not an empty slot, not a
// past-occurrence copy), temporarily deleted ones included.
bool is_synced(const Reminder& rem);

// The reminder as sync compares it (see Fingerprint).
Fingerprint fingerprint_of(const Reminder& rem);

// The item's text for a reminder with this UID.
std::string item_text(const Reminder& rem, const std::string& uid, double today, std::time_t stamp);
// The same, written over an item that is already there: only what changed in memora
// since the item was read is written (sync/event_merge.h), and everything else the item
// holds (its zones, its end, other alarms, a location, attendees, changed occurrences) is
// kept, so a change made in memora loses nothing of an item another program wrote.
std::string item_text_over(const std::string& old_text, const Reminder& rem, const std::string& uid,
                           const Config& cfg, double today, std::time_t stamp);

// An item's text read as a reminder. Never throws for a bad item: it is then not usable,
// and `why` says what is wrong. A one-time date before today is not usable either (the
// occurrence is over; memora would only keep it as a past copy).
ItemImport read_item(const std::string& text, const std::string& href, const Config& cfg,
                     double today);

}  // namespace memora::ical
