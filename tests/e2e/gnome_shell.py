#!/usr/bin/python3
"""Talks to a GNOME Shell the tests started (lib.sh's start_gnome).

usage: gnome_shell.py eval JS         runs JS in the shell (unsafe mode) and
                                      prints its value as JSON; exits 1 when it
                                      throws
       gnome_shell.py screenshot FILE saves the screen as a PNG
The shell answers a screenshot request only from a few bus names: this script
owns org.gnome.Screenshot while it asks.
"""
import sys

import dbus

bus = dbus.SessionBus()
shell = bus.get_object("org.gnome.Shell", "/org/gnome/Shell")
command, argument = sys.argv[1], sys.argv[2]
if command == "eval":
    ok, value = shell.Eval(argument, dbus_interface="org.gnome.Shell")
    print(value)
    sys.exit(0 if ok else 1)
elif command == "screenshot":
    bus.request_name("org.gnome.Screenshot")
    screenshot = bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
    ok, _ = screenshot.Screenshot(False, False, argument, dbus_interface="org.gnome.Shell.Screenshot")
    sys.exit(0 if ok else 1)
sys.exit("unknown command " + command)
