#!/usr/bin/python3
"""Reads Plasma's panel (lib.sh's start_plasmashell) the way the shell itself
shows it: its notification area and task list over AT-SPI, the items it hosts
over D-Bus.

usage: plasma.py item PID    prints "x y width height" of the notification-area
                             item of the program PID, as the panel shows it, in
                             the panel window's coordinates; exits 1 when the
                             program has no item or the panel does not show it
       plasma.py task TITLE  exits 0 when the task list shows a task TITLE
       plasma.py host        exits 0 once the panel's notification area
                             is the host of the session's items
"""
import sys

import dbus
import pyatspi

from atspi_tree import descendants

bus = dbus.SessionBus()
WATCHER = "org.kde.StatusNotifierWatcher"


def watcher_property(name):
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    return watcher.Get(WATCHER, name, dbus_interface=dbus.PROPERTIES_IFACE)


def item_title(pid):
    """The title of the item that process registered (the panel names its
    button after it), or None."""
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
                            "org.freedesktop.DBus")
    for item in watcher_property("RegisteredStatusNotifierItems"):
        service, _, path = str(item).partition("/")
        if daemon.GetConnectionUnixProcessID(service) != pid:
            continue
        properties = bus.get_object(service, "/" + path)
        return str(properties.Get("org.kde.StatusNotifierItem", "Title",
                                  dbus_interface=dbus.PROPERTIES_IFACE))
    return None


def shell():
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
                            "org.freedesktop.DBus")
    pid = daemon.GetConnectionUnixProcessID("org.kde.plasmashell")
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def showing_buttons(name):
    """(button, window) for each push button called NAME on the shell's
    windows that show now."""
    app = shell()
    if app is None:
        return []
    found = []
    for window in app:
        try:
            if window is None or not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            for node in descendants(window):
                if (node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name and
                        node.getState().contains(pyatspi.STATE_SHOWING)):
                    found.append((node, window))
        except Exception:  # a part of the panel that went away while we looked
            continue
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    command = sys.argv[1]
    if command == "host":
        sys.exit(0 if watcher_property("IsStatusNotifierHostRegistered") else 1)
    if command == "task" and len(sys.argv) == 3:
        sys.exit(0 if showing_buttons(sys.argv[2]) else 1)
    if command == "item" and len(sys.argv) == 3:
        title = item_title(int(sys.argv[2]))
        buttons = showing_buttons(title) if title else []
        if len(buttons) != 1:
            sys.exit(1)
        # Relative to the window from the two's screen positions: the shell
        # knows where its panel is, yet Qt 5 reports window coordinates wrong.
        button, window = buttons[0]
        inner = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        outer = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(inner.x - outer.x, inner.y - outer.y, inner.width, inner.height)
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    main()
