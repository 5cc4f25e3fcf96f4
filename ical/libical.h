// Owning handles for libical's objects, so every way out of a command frees them.
#pragma once
#include <libical/ical.h>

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

}  // namespace memora::ical
