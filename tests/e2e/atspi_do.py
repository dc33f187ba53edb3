#!/usr/bin/python3
"""Presses the running program's controls and watches its windows over AT-SPI,
which needs no pointer and no coordinates (a headless Wayland desktop has
neither).

usage: atspi_do.py PID STEP...
  press [WINDOW/]NAME  performs the first action of the one showing button
                       called NAME (in the window called WINDOW, if given)
  window TITLE         waits until a window called TITLE shows
  gone TITLE           waits until no window called TITLE shows
A TITLE or NAME may list alternatives separated by "|" (a text Qt may
translate). Exits 1 with a message on the first step that fails.
"""
import sys
import time

import pyatspi

from atspi_tree import application, descendants, fail

BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)
TIMEOUT = 15
DEFAULT_TIMEOUTS = (800, 15000)  # libatspi's own: per call, and for a new application


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def windows(pid):
    app = application(pid)
    if app is None:
        return []
    found = []
    for window in app:
        try:
            if window is not None and showing(window):
                found.append(window)
        except Exception:
            continue
    return found


def matches(node, names):
    try:
        return node.name.strip() in names
    except Exception:
        return False


def wait(what, condition):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    fail(what)


def press(pid, target):
    window_names, _, name = target.rpartition("/")
    names = name.split("|")

    def buttons():
        found = []
        for window in windows(pid):
            if window_names and not matches(window, window_names.split("|")):
                continue
            found += [n for n in descendants(window)
                      if n.getRole() in BUTTONS and matches(n, names) and showing(n)]
        return found

    found = wait("no showing button %r" % target, buttons)
    if len(found) != 1:
        fail("%d showing buttons %r" % (len(found), target))
    action = found[0].queryAction()
    # A button that opens a modal dialog answers only once the dialog is
    # closed: wait a short while only, then go on with the press made.
    # (libatspi waits up to 15 s on an application that started recently.)
    pyatspi.setTimeout(2000, 0)
    try:
        action.doAction(0)
    except Exception:
        pass
    finally:
        pyatspi.setTimeout(*DEFAULT_TIMEOUTS)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    pid = int(sys.argv[1])
    steps = sys.argv[2:]
    i = 0
    while i < len(steps):
        if i + 1 >= len(steps):
            fail("step %r lacks its argument" % steps[i])
        step, argument = steps[i], steps[i + 1]
        i += 2
        if step == "press":
            press(pid, argument)
        elif step == "window":
            wait("no window %r shows" % argument,
                 lambda: [w for w in windows(pid) if matches(w, argument.split("|"))])
        elif step == "gone":
            wait("window %r still shows" % argument,
                 lambda: not [w for w in windows(pid) if matches(w, argument.split("|"))])
        else:
            fail("unknown step %r" % step)


if __name__ == "__main__":
    main()
