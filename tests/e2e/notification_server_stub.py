#!/usr/bin/python3
"""A desktop notification server stub on the session bus, for the end-to-end runs.

Usage: notification_server_stub.py WORKDIR
Owns org.freedesktop.Notifications, offers the "actions" and "body" capabilities, writes every
notification it is sent as one JSON line to WORKDIR/notifications.jsonl, and writes
WORKDIR/ready once it owns the name. A test chooses an action on a notification by calling
InvokeAction(id, action) of org.orlotask.TestNotifications on the same object: the server then
sends ActionInvoked as a real one would when the user clicks the button. Stops on SIGTERM.
"""
import json
import os
import signal
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
TEST_INTERFACE = "org.orlotask.TestNotifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, PATH)
        self.log = log
        self.next_id = 1

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("orlotask-test-stub", "orlotask", "1", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        number = self.next_id
        self.next_id += 1
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(json.dumps({"id": number, "app": str(app), "summary": str(summary), "body": str(body),
                                "actions": [str(a) for a in actions]}) + "\n")
        return dbus.UInt32(number)

    @dbus.service.method(NAME, in_signature="u")
    def CloseNotification(self, number):
        self.NotificationClosed(number, 3)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, number, action):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, number, reason):
        pass

    @dbus.service.method(TEST_INTERFACE, in_signature="us")
    def InvokeAction(self, number, action):
        self.ActionInvoked(number, action)
        self.NotificationClosed(number, 2)


def main(workdir):
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    server = Server(bus, os.path.join(workdir, "notifications.jsonl"))
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    with open(os.path.join(workdir, "ready"), "w", encoding="utf-8") as f:
        f.write("ready\n")
    loop.run()
    del name, server


if __name__ == "__main__":
    main(sys.argv[1])
