// memora-ical notify: memora's alarms while memora is not open. Reads the active reminder
// file (never writes it) and gives each of today's alarms once, at its minute.
#include "cli/commands.h"
#include "cli/notify_options.h"
#include "notify/watch.h"

namespace memora::ical {

int notify_command(CommandArgs& args) {
    const NotifyOptions options = parse_notify_options(args);
    ReminderSource source(args.common);
    Notifier notifier(options.command);
    AlarmRecord record(AlarmRecord::default_file());
    Watcher watcher(source, notifier, record);
    if (options.once) {
        watcher.check_once();
        return EXIT_OK;
    }
    return watcher.run();
}

}  // namespace memora::ical
