// Owning handles for libical's objects, so every way out of a command frees them.
#pragma once
#include <libical/ical.h>

#include <ctime>
#include <memory>
#include <vector>

namespace memora::ical {

struct ComponentFree {
    void operator()(icalcomponent* c) const {
        if (c) icalcomponent_free(c);
    }
};
// A component that nothing else owns (a parsed calendar, a built event).
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// libical's strings from *_as_ical_string_r are the caller's to free.
struct CharFree {
    void operator()(char* s) const { icalmemory_free_buffer(s); }
};
using IcalString = std::unique_ptr<char, CharFree>;

// The properties of one kind as a list, so a loop may remove or add them as it goes.
inline std::vector<icalproperty*> properties(icalcomponent* c, icalproperty_kind kind) {
    std::vector<icalproperty*> out;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p;
         p = icalcomponent_get_next_property(c, kind))
        out.push_back(p);
    return out;
}

// A date-time's fields as a calendar time, with no zone applied: the caller says whether
// they are read as UTC (timegm) or as the machine's local time (mktime).
inline std::tm broken_down(icaltimetype t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return tm;
}

}  // namespace memora::ical
