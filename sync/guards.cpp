// The pairing of a vdir with one reminder file, and the emptied-side check.
#include "sync/guards.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <unordered_set>

#include "ical/data_dir.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace memora::ical {

namespace {

// format_pairing writes this line and parse_pairing wants it back exactly, so a changed text makes
// check_pairing refuse every vdir paired before.
constexpr const char* PAIRING_MAGIC = "memora-ical sync pairing 1";

// "Personal.Dat" as -f takes it.
std::string file_option(const std::string& file) {
    // The suffix is matched by case: "Personal.Dat" becomes "Personal", while "personal.dat" stays
    // whole.
    return file.ends_with(".Dat") ? file.substr(0, file.size() - 4) : file;
}

std::string quoted_path(const std::filesystem::path& p) {
    const std::string s = p.string();
    return s.find_first_of(" \t'\"$\\") == std::string::npos ? s : "'" + s + "'";
}

}  // namespace

// One key, a tab and a value on each line; parse_pairing splits at the first tab, so a path may
// hold tabs of its own.
std::string format_pairing(const Pairing& p) {
    return std::string(PAIRING_MAGIC) + "\n" + "directory\t" + p.directory_id + "\n" + "path\t" +
           p.path.string() + "\n" + "file\t" + p.file + "\n";
}

std::optional<Pairing> parse_pairing(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    // An empty text ends here too, which is how check_pairing passes on a file it could not read.
    if (!std::getline(in, line) || line != PAIRING_MAGIC) return std::nullopt;
    Pairing p;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        // Lines without a tab and keys not known below are skipped; of a repeated key the last
        // value stands.
        if (tab == std::string::npos) continue;
        const std::string key = line.substr(0, tab), value = line.substr(tab + 1);
        if (key == "directory") p.directory_id = value;
        if (key == "path") p.path = value;
        if (key == "file") p.file = value;
    }
    // The path may be missing, as it only serves messages; the other two are what check_pairing
    // compares.
    if (p.directory_id.empty() || p.file.empty()) return std::nullopt;
    return p;
}

std::string directory_mark(platform::Files& data_files) {
    try {
        if (data_files.exists(DIRECTORY_MARK)) {
            std::string mark = data_files.read(DIRECTORY_MARK);
            while (!mark.empty() && (mark.back() == '\n' || mark.back() == '\r')) mark.pop_back();
            if (mark.size() == 32 &&
                mark.find_first_not_of("0123456789abcdef") == std::string::npos)
                return mark;
            // A damaged mark is refused, not replaced: a new one would match no pairing already
            // recorded, and each of those vdirs would seem to belong to another directory.
            throw Failure{"cannot read " + (data_files.dir() / DIRECTORY_MARK).string() +
                          ", the mark that pairs this directory with its vdirs; nothing synced"};
        }
        std::random_device random;
        std::string mark;
        char hex[9];
        // Four numbers of eight digits, padded with zeros (31 gives "0000001f"), make the 32
        // characters the check above demands.
        for (int i = 0; i < 4; ++i) {
            std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
            mark += hex;
        }
        data_files.replace(DIRECTORY_MARK, mark + "\n");
        return mark;
    } catch (const RuntimeError& e) {
        throw Failure{file_failure("cannot read or write", DIRECTORY_MARK, e.number)};
    }
}

void check_pairing(const std::filesystem::path& vdir, const Pairing& wanted,
                   const std::vector<std::string>& files_with_state) {
    platform::Files files(vdir);
    std::optional<Pairing> had;
    const bool recorded = files.exists(PAIRING_FILE);
    if (recorded) {
        std::string text;
        try {
            text = files.read(PAIRING_FILE);
        } catch (const RuntimeError&) {
        }
        // A failed read leaves the text empty, so an unreadable file and a malformed one meet the
        // same refusal instead of passing as unpaired.
        had = parse_pairing(text);
        if (!had)
            throw Failure{"cannot read " + (vdir / PAIRING_FILE).string() +
                          ", which says which reminder file this vdir belongs to; nothing synced"};
    } else {
        // A vdir synced before pairings were recorded: a state of another reminder file
        // for it says where it belongs.
        bool own = false;
        for (const std::string& f : files_with_state) own = own || f == wanted.file;
        // The directory is taken from `wanted`, so the directory check below passes and the file
        // check refuses, naming the first file that has a state.
        if (!own && !files_with_state.empty())
            had = Pairing{wanted.directory_id, wanted.path, files_with_state.front()};
    }
    // Marks are compared, not paths, so a moved directory still matches. This comes before the
    // file name, since two directories may each have a "Personal.Dat".
    if (had && had->directory_id != wanted.directory_id) {
        throw Failure{vdir.string() + " belongs to " + had->file + " of another data directory (" +
                      had->path.string() + " when it was paired); nothing synced. Sync it there " +
                      "(-C " + quoted_path(had->path) + " -f " + file_option(had->file) +
                      "), or give " + wanted.path.string() + " a vdir (and a server calendar) " +
                      "of its own"};
    }
    if (had && had->file != wanted.file)
        throw Failure{vdir.string() + " belongs to " + had->file + " in " + wanted.path.string() +
                      "; nothing synced. Sync it with -f " + file_option(had->file) + ", or give " +
                      wanted.file + " a vdir (and a server calendar) of its own"};
    // A matching record is left as it is, so its path stays the one from the time of pairing.
    if (recorded) return;
    try {
        // Reached only once both checks have passed, so a refused vdir is never claimed.
        files.replace(PAIRING_FILE, format_pairing(wanted));
    } catch (const RuntimeError& e) {
        throw Failure{file_failure("cannot write", (vdir / PAIRING_FILE).string(), e.number)};
    }
}

std::optional<std::string> emptied_side(const std::vector<SyncEntry>& entries,
                                        const std::vector<MemoraItem>& memora,
                                        const std::vector<VdirItem>& vdir, bool file_missing,
                                        const std::string& file_name, double today) {
    if (entries.empty()) return std::nullopt;  // a first sync erases nothing
    std::unordered_set<std::string> present;
    for (const VdirItem& v : vdir) present.insert(v.file.href);
    bool any_item = false;
    // One surviving item is enough to go on. Parked entries count too, as their items stay in the
    // vdir.
    for (const SyncEntry& e : entries) any_item = any_item || present.count(e.href) > 0;
    if (!any_item)
        return "every item of the last sync (" + std::to_string(entries.size()) +
               ") is gone from the vdir";
    // Reminders that must still be there: bound ones, but for one-time ones whose date
    // has passed (memora may have let them go).
    int expected = 0;
    // With today at 100, a one-time reminder dated 99 is not expected but one dated 100 is;
    // repeating ones count whatever their date.
    for (const SyncEntry& e : entries)
        if (!e.parked() && !(e.rem.one_time && e.rem.date < today)) ++expected;
    // When nothing is expected, an empty or missing file is no alarm.
    if (expected > 0 && (file_missing || memora.empty()))
        return file_missing ? file_name + " is missing"
                            : "every reminder of the last sync (" + std::to_string(expected) +
                                  ") is gone from " + file_name;
    return std::nullopt;
}

}  // namespace memora::ical
