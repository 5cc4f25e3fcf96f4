// memora-ical notify: the record of the alarms already given, so that an occurrence rings
// once, also when the watcher is restarted within its minute, when `--once` runs twice in
// a minute, or when two watchers watch the same file.
//
// The record lives in the user's runtime directory ($XDG_RUNTIME_DIR, else /run/user/UID
// when that is the user's own): memory-backed, private to the user and emptied at logout,
// never the data directory, whose files notify only reads. Without a runtime directory the
// record is kept in memory for the life of the process, and the watcher says so at start.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "notify/schedule.h"

namespace memora::ical {

// The identity of one occurrence: the watched file (its directory and name), the day, the
// minute, the text and the twin ordinal.
std::uint64_t occurrence_key(const std::string& scope, double day, const Alarm& alarm);

class AlarmRecord {
  public:
    // `file` is the record file, or nothing for a record in memory only.
    explicit AlarmRecord(std::optional<std::filesystem::path> file, std::string warning = {});

    // Where the record is kept: the file in the user's runtime directory, if there is a
    // usable one, and a line for the log when the place is not the one asked for
    // ($XDG_RUNTIME_DIR missing, or open to others), else empty.
    struct Place {
        std::optional<std::filesystem::path> file;
        std::string warning;
    };
    static Place default_place();

    // True when the occurrence has not rung yet, and marks it as rung (an atomic test and
    // set under a lock on the record file, so concurrent watchers agree).
    bool claim(std::uint64_t key, AbsMinute when);
    // Says the place's warning on standard error, the first time only: a watcher at its
    // start, --once when it has an alarm to give.
    void announce();

  private:
    std::optional<std::filesystem::path> file_;
    std::set<std::uint64_t> rung_;  // this process's own, also when the file cannot be used
    std::string warning_;
    bool warned_ = false, announced_ = false;
};

}  // namespace memora::ical
