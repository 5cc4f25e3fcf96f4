// The sync state file.
//
//   memora-ical sync state 1
//   vdir <absolute path>
//   item <href> <uid> <etag> <item hash> <key> <hash> <td> <date> <flags> <recheck> <what> <when>
//   ...
//   end <number of items>
//
// Fields are separated by tabs; a tab, line end or backslash inside a text is written as
// \t, \n, \r or \\. The closing line with the count tells a whole file from a cut one.
#include "sync/state.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "ical/data_dir.h"
#include "platform/errors.h"

namespace memora::ical {

namespace {

// The digit at the end is the format's number. parse_state wants the whole line and uses the part
// before the digit to tell a state of another format from a file that is no state at all, so a new
// line layout needs a new digit.
constexpr const char* MAGIC = "memora-ical sync state 1";
// The RuntimeError number that load_state takes for a missing file.
constexpr int ERR_NOT_FOUND = 53;

// The result holds no raw tab or line end, so split_tabs and getline cannot cut a text in two.
// Doubling the backslash keeps a text of a backslash and a t from coming back as a tab.
std::string escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Undoes escaped. A backslash at the end, or before a character that escaped never puts there,
// gives false and leaves out half filled.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Padded with zeros to the 16 digits that read_hex64 insists on, with one more place for the
// closing null: 255 becomes 00000000000000ff.
std::string hex64(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Without a precision, to_chars writes the shortest text that reads back as the very same double,
// whatever the locale, so a date is equal to itself after a save and a load.
std::string number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool read_hex64(const std::string& s, std::uint64_t& v) {
    if (s.size() != 16) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// Reading must stop exactly at the end of the field: 12x stops at the x and is refused, not taken
// as 12.
bool read_number(const std::string& s, double& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // After the last tab, tab is npos and the huge length is clipped to the end of the line.
        // Empty fields are kept, so a parked entry's empty key holds its place, and an empty line
        // gives one empty field, so f[0] exists in parse_state.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

std::string state_file_name(const std::string& reminder_file, const std::filesystem::path& vdir) {
    return ".memora-ical-sync." + reminder_file + "." + hex64(fnv1a(vdir.string())).substr(0, 8) +
           ".state";
}

std::string format_state(const SyncState& state) {
    std::string out = std::string(MAGIC) + "\n";
    out += "vdir\t" + escaped(state.vdir) + "\n";
    for (const SyncEntry& e : state.entries) {
        // Two places that parse_state reads by position: o or -, then f or -.
        const std::string flags = std::string(e.rem.one_time ? "o" : "-") + (e.foreign ? "f" : "-");
        out += "item\t" + escaped(e.href) + "\t" + escaped(e.item_uid) + "\t" + escaped(e.etag) +
               "\t" + hex64(e.item_hash) + "\t" + escaped(e.rem.key) + "\t" + hex64(e.rem.hash) +
               "\t" + number(e.rem.td) + "\t" + number(e.rem.date) + "\t" + flags + "\t" +
               number(e.recheck_after) + "\t" + hex64(e.rem.what) + "\t" + hex64(e.rem.when) + "\n";
    }
    out += "end\t" + std::to_string(state.entries.size()) + "\n";
    return out;
}

SyncState parse_state(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int number_of_line = 0;
    auto fault = [&](const std::string& what) -> Failure {
        return Failure{"sync state " + name + ", line " + std::to_string(number_of_line) + ": " +
                       what + " (remove the file to start over: the next sync then pairs the " +
                       "items by their contents)"};
    };
    ++number_of_line;
    if (!std::getline(in, line) || line != MAGIC) {
        if (line.rfind("memora-ical sync state ", 0) == 0)
            throw Failure{"sync state " + name + " was written by another version of memora-ical"};
        throw fault("not a sync state file");
    }
    SyncState state;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number_of_line;
        if (ended) throw fault("text after the end");
        const auto f = split_tabs(line);
        if (f[0] == "vdir" && f.size() == 2) {
            if (!unescape(f[1], state.vdir)) throw fault("bad text");
        } else if (f[0] == "item") {
            SyncEntry e;
            // The word item and twelve fields make 13. The size is tested first and || stops at
            // the first failure, so a short line is refused before a field past its end is
            // touched.
            if (f.size() != 13 || !unescape(f[1], e.href) || !unescape(f[2], e.item_uid) ||
                !unescape(f[3], e.etag) || !read_hex64(f[4], e.item_hash) ||
                !unescape(f[5], e.rem.key) || !read_hex64(f[6], e.rem.hash) ||
                !read_number(f[7], e.rem.td) || !read_number(f[8], e.rem.date) ||
                f[9].size() != 2 || !read_number(f[10], e.recheck_after) ||
                !read_hex64(f[11], e.rem.what) || !read_hex64(f[12], e.rem.when) || e.href.empty())
                throw fault("bad item line");
            e.rem.one_time = f[9][0] == 'o';
            e.foreign = f[9][1] == 'f';
            state.entries.push_back(std::move(e));
        } else if (f[0] == "end" && f.size() == 2) {
            // Compared as text: for three items, 03 is refused as well as 2.
            if (f[1] != std::to_string(state.entries.size())) throw fault("item count differs");
            ended = true;
        } else {
            throw fault("unknown line");
        }
    }
    if (!ended) throw fault("the file ends early");
    return state;
}

SyncState load_state(platform::Files& files, const std::string& name) {
    try {
        return parse_state(files.read(name), name);
    } catch (const RuntimeError& e) {
        // Another error must not pass for an empty state, or the sync would take itself for a
        // first one.
        if (e.number == ERR_NOT_FOUND) return SyncState{};
        throw Failure{file_failure("cannot read", name, e.number)};
    }
}

void save_state(platform::Files& files, const std::string& name, const SyncState& state) {
    try {
        files.replace(name, format_state(state));
    } catch (const RuntimeError& e) {
        throw Failure{file_failure("cannot write", name, e.number)};
    }
}

}  // namespace memora::ical
