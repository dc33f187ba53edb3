"""A launcher for the activation tests: a small GTK window that obtains
activation tokens the way GTK programs do when they start another program
(GdkAppLaunchContext, which asks the compositor over xdg-activation-v1 with
the serial of the last input event and the focused surface).

It prints "mapped" once shown, "key" for each key press it receives, and
answers each line "token" on standard input with "token VALUE" (an empty
VALUE when the compositor gave none)."""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402


def say(*words):
    print(*words, flush=True)


def token():
    context = Gdk.Display.get_default().get_app_launch_context()
    info = Gio.AppInfo.create_from_commandline("true", "launcher", Gio.AppInfoCreateFlags.NONE)
    return context.get_startup_notify_id(info, []) or ""


def command(source, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    if line.strip() == "token":
        say("token", token())
    return True


window = Gtk.Window(title=sys.argv[1] if len(sys.argv) > 1 else "launcher")
window.set_default_size(300, 200)
# Fixed in size, so that tiling compositors float it like the reader.
window.set_resizable(False)
window.connect("key-press-event", lambda *_: say("key"))
window.connect("map-event", lambda *_: say("mapped"))
window.connect("destroy", Gtk.main_quit)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
window.show_all()
Gtk.main()
