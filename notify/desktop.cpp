// A desktop notification over GDBus.
#include "notify/desktop.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace memora::ical {

namespace {

constexpr const char* SERVER = "org.freedesktop.Notifications";
constexpr const char* SERVER_PATH = "/org/freedesktop/Notifications";
constexpr const char* APP_NAME = "Memora";
constexpr int CALL_TIMEOUT_MS = 10000;

struct ErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// Closed and released at the end of the alarm: the next one connects afresh, so a bus
// that went away (the session ended, a new one began) is never held on to.
struct Connection {
    GDBusConnection* bus = nullptr;
    ~Connection() {
        if (!bus) return;
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
};

// The session bus's address, without GLib's last resort of starting dbus-launch.
std::string session_address() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    g_autofree gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    return std::string("unix:path=") + escaped;
}

bool no_such_server(const GError* e) {
    return g_error_matches(e, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(e, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
}

VariantPtr call(GDBusConnection* bus, const char* method, GVariant* args, const char* reply,
                ErrorPtr& error) {
    GError* e = nullptr;
    GVariant* v = g_dbus_connection_call_sync(bus, SERVER, SERVER_PATH, SERVER, method, args,
                                              G_VARIANT_TYPE(reply), G_DBUS_CALL_FLAGS_NONE,
                                              CALL_TIMEOUT_MS, nullptr, &e);
    error.reset(e);
    return VariantPtr(v);
}

}  // namespace

std::string markup_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

DesktopResult show_desktop_notification(const std::string& title, const std::string& body) {
    const std::string address = session_address();
    if (address.empty()) return {DesktopResult::no_session, "no session bus"};
    Connection c;
    GError* e = nullptr;
    c.bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &e);
    ErrorPtr error(e);
    if (!c.bus) return {DesktopResult::no_session, std::string("session bus: ") + error->message};

    // What the server reads the body as decides how it is written. A server that is not
    // running but can be started by the bus is started by this first call.
    VariantPtr caps = call(c.bus, "GetCapabilities", nullptr, "(as)", error);
    if (!caps) {
        return {no_such_server(error.get()) ? DesktopResult::no_server : DesktopResult::failed,
                std::string("notification server: ") + error->message};
    }
    bool markup = false, has_body = false;
    {
        GVariantIter* iter = nullptr;
        const gchar* cap = nullptr;
        g_variant_get(caps.get(), "(as)", &iter);
        while (g_variant_iter_loop(iter, "&s", &cap)) {
            markup = markup || g_str_equal(cap, "body-markup");
            has_body = has_body || g_str_equal(cap, "body");
        }
        g_variant_iter_free(iter);
    }
    // A server without bodies shows the title only, which is never markup: the text goes
    // there.
    const std::string summary = has_body ? title : body;
    const std::string shown_body = !has_body ? std::string() : markup ? markup_escaped(body) : body;

    VariantPtr id = call(c.bus, "Notify",
                         g_variant_new("(susssasa{sv}i)", APP_NAME, 0u, "", summary.c_str(),
                                       shown_body.c_str(), nullptr, nullptr, -1),
                         "(u)", error);
    if (!id) return {DesktopResult::failed, std::string("notification server: ") + error->message};
    return {DesktopResult::shown, {}};
}

}  // namespace memora::ical
