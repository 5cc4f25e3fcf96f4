#!/usr/bin/python3
"""A notification server for the tests, on the session bus it is started in (a private
one, from dbus-run-session): org.freedesktop.Notifications as desktop notification
servers offer it, which records every Notify call as a JSON line instead of
showing it.

    notification_server.py LOG [--caps body,body-markup] [--refuse]

--caps   the capabilities it announces (GetCapabilities);
--refuse Notify answers with an error, as a server that cannot show anything.
It writes "ready" on standard output once it owns the name, and runs until killed.
"""
import argparse
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log, caps, refuse):
        super().__init__(bus, PATH)
        self.log, self.caps, self.refuse, self.last_id = log, caps, refuse, 0

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return self.caps

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("recording server", "memora tests", "1", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        if self.refuse:
            raise dbus.exceptions.DBusException(
                "cannot show notifications", name="org.freedesktop.Notifications.Error.Refused")
        self.last_id += 1
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app_name": str(app_name), "summary": str(summary),
                                  "body": str(body), "replaces_id": int(replaces_id),
                                  "actions": [str(a) for a in actions],
                                  "timeout": int(timeout)}) + "\n")
        return self.last_id

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--caps", default="body,body-markup")
    parser.add_argument("--refuse", action="store_true")
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    server = Server(bus, args.log, [c for c in args.caps.split(",") if c], args.refuse)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    sys.exit(main())
