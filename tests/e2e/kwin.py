#!/usr/bin/python3
"""Talks to a KWin the tests started (lib.sh's start_kwin, the suite's KWin
driver).

usage: kwin.py LOG script JS      runs JS (a function body) as a KWin script and
                                  prints what it returns as JSON; LOG is KWin's
                                  output, where the script's print() lands. JS
                                  may call windows(), activeWindow() and
                                  activate(window), the same on KWin 5 and 6
       kwin.py LOG screenshot FILE  saves the screen as a PNG
"""
import json
import os
import subprocess
import sys
import tempfile
import time
import uuid

import dbus


# KWin 6 calls the window list windowList() and the active window activeWindow;
# KWin 5 clientList() and activeClient.
PRELUDE = """
const kwin6 = typeof workspace.windowList === "function";
function windows() { return kwin6 ? workspace.windowList() : workspace.clientList(); }
function activeWindow() { return kwin6 ? workspace.activeWindow : workspace.activeClient; }
function activate(w) { if (kwin6) workspace.activeWindow = w; else workspace.activeClient = w; }
"""


class NoAnswer(Exception):
    pass


def run_script(log, body, bus=None):
    """What the function body BODY returns, as JSON text (LOG: KWin's output)."""
    bus = bus or dbus.SessionBus()
    marker = "mysletka-" + uuid.uuid4().hex
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as f:
        f.write(PRELUDE)
        f.write('print("%s " + JSON.stringify((function () { %s })()));\n' % (marker, body))
        path = f.name
    scripting = dbus.Interface(bus.get_object("org.kde.KWin", "/Scripting"), "org.kde.kwin.Scripting")
    try:
        scripting.loadScript(path, marker, signature="ss")
        # Runs the scripts loaded and not yet running: this one.
        scripting.start()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            with open(log, errors="replace") as f:
                for line in f:
                    if marker + " " in line:
                        return line.split(marker + " ", 1)[1].strip()
            time.sleep(0.05)
        raise NoAnswer("the KWin script gave no answer")
    finally:
        scripting.unloadScript(marker)
        os.unlink(path)


def screenshot(path, bus=None):
    bus = bus or dbus.SessionBus()
    read_end, write_end = os.pipe()
    shooter = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                             "org.kde.KWin.ScreenShot2")
    info = shooter.CaptureWorkspace({}, dbus.types.UnixFd(write_end))
    os.close(write_end)
    with os.fdopen(read_end, "rb") as f:
        data = f.read()
    width, height, stride = int(info["width"]), int(info["height"]), int(info["stride"])
    # QImage's 32-bit formats: B, G, R, A in memory.
    rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "bgra:-",
                    "-alpha", "off", path], input=rows, check=True)


def main(argv):
    log, command, argument = argv[1], argv[2], argv[3]
    if command == "script":
        try:
            print(run_script(log, argument))
        except NoAnswer as e:
            return str(e)
    elif command == "screenshot":
        screenshot(argument)
    else:
        return "unknown command " + command
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
