// memora-ical notify: a desktop notification through the session bus. The watcher calls
// org.freedesktop.Notifications.Notify itself, over GIO's D-Bus (GDBus), instead of
// starting notify-send: no process per alarm, the server's reply says whether the
// notification was taken, and nothing in between unescapes the text (notify-send reads
// backslash sequences in the body). The bus and the server are looked for at every alarm,
// so a watcher started before the desktop reaches it once it is there.
#pragma once
#include <string>
#include <string_view>

namespace memora::ical {

// The text for a server that reads the body as markup (it announces "body-markup"): the
// three characters markup gives a meaning to as entities, everything else as it is.
std::string markup_escaped(std::string_view text);

struct DesktopResult {
    enum Kind {
        shown,       // the server took the notification
        no_session,  // no session bus to reach
        no_server,   // a session bus, but no notification server on it (nor one to start)
        failed,      // a server that did not take it, or a bus that did not answer
    } kind = failed;
    std::string reason;  // for no_server and failed: what went wrong, for the log
};

// Gives a notification with this title and body. The session bus is the one
// DBUS_SESSION_BUS_ADDRESS names, else $XDG_RUNTIME_DIR/bus; nothing is started to find
// one. Blocks for at most about ten seconds on a server that does not answer.
DesktopResult show_desktop_notification(const std::string& title, const std::string& body);

}  // namespace memora::ical
