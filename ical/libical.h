// Owning handles for libical's objects, so every way out of a command frees them.
#pragma once
#include <libical/ical.h>

#include <memory>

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

}  // namespace memora::ical
