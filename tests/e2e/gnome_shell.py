#!/usr/bin/python3
"""Talks to a GNOME Shell the tests started (lib.sh's start_gnome, the suite's
GNOME driver).

usage: gnome_shell.py eval JS         runs JS in the shell (unsafe mode) and
                                      prints its value as JSON; exits 1 when it
                                      throws
       gnome_shell.py screenshot FILE saves the screen as a PNG
The shell answers a screenshot request only from a few bus names: this module
owns org.gnome.Screenshot while it asks.
"""
import sys

import dbus


def _shell(bus):
    return bus.get_object("org.gnome.Shell", "/org/gnome/Shell")


def evaluate(js, bus=None):
    """(ok, the value as JSON text) of JS run in the shell."""
    bus = bus or dbus.SessionBus()
    ok, value = _shell(bus).Eval(js, dbus_interface="org.gnome.Shell")
    return bool(ok), str(value)


def screenshot(path, bus=None):
    bus = bus or dbus.SessionBus()
    bus.request_name("org.gnome.Screenshot")
    try:
        shooter = bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
        ok, _ = shooter.Screenshot(False, False, path, dbus_interface="org.gnome.Shell.Screenshot")
    finally:
        bus.release_name("org.gnome.Screenshot")
    return bool(ok)


def main(argv):
    command, argument = argv[1], argv[2]
    if command == "eval":
        ok, value = evaluate(argument)
        print(value)
        return 0 if ok else 1
    if command == "screenshot":
        return 0 if screenshot(argument) else 1
    return "unknown command " + command


if __name__ == "__main__":
    sys.exit(main(sys.argv))
