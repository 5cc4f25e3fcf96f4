// memora-ical notify: memora's alarms while memora is not open. Reads the active reminder
// file (never writes it) and gives each of today's alarms once, at its minute.
#include <sysexits.h>

#include <cstdio>

#include "cli/commands.h"
#include "cli/notify_options.h"
#include "notify/watch.h"

namespace memora::ical {

int notify_command(CommandArgs& args) {
    const NotifyOptions options = parse_notify_options(args);
    // A folder without memora's files is a setting to fix, not a fault to retry: the
    // systemd unit stops restarting at this status.
    if (const auto why = no_data_here(args.common)) {
        std::fprintf(stderr, "memora-ical: %s\n", why->c_str());
        return EX_NOINPUT;
    }
    ReminderSource source(args.common);
    const auto notifier = make_notifier(options.command);
    const AlarmRecord::Place place = AlarmRecord::default_place();
    AlarmRecord record(place.file, place.warning);
    SystemClock clock;
    Watcher watcher(source, *notifier, record, clock);
    if (options.once) return watcher.check_once() ? EXIT_OK : EXIT_FAILURE_STATUS;
    return watcher.run();
}

}  // namespace memora::ical
