#!/usr/bin/env python3
"""A long random walk through the running program, as a reader would click it.

Run by the suite's test_soak.py (walk()) once the desktop and the program
are up, with DISPLAY set to the desktop's and a session bus with the
accessibility bus on it. Each step is one small episode (a page
switch by mouse or keyboard, a search that hits, misses or has no text, a
chooser, the tray, the tray with a dialog open, the about window) that ends
with no dialog open; after it the walk checks what a user can see: the process
is alive, no failure box, the window is there at its place, the buttons and
the view's scroll bar are those of the page the walk expects, the keyboard is
in something the reader can see and use (or in no window of the program), and
the home is still empty. The program must also be alive right after every
dialog closes. Screen pixels are read straight from the X server through Xlib,
which keeps a step cheap; the keyboard focus is read over AT-SPI.
"""

import ctypes
import ctypes.util
import os
import random
import re
import subprocess
import time

from atspi_tree import application, descendants

SCREEN_W, SCREEN_H = 1024, 768
MAIN_POS = (237, 138)
CLIENT = (4, 23)  # the client area inside the frameless main window
PARK = (1010, 10)  # bare desktop: no hover frames, no tool tips

# Client rectangles (x, y, w, h) of the controls the walk clicks.
BUTTON1 = (208, 244, 41, 17)  # next page
BUTTON2 = (160, 244, 41, 17)  # previous page
SEARCH = (8, 269, 49, 49)  # SpeedButton3 / SpeedButton8
FONT = (64, 269, 49, 50)
COLOUR = (120, 269, 57, 49)
TAB_APHORISMS = (184, 269, 57, 49)  # SpeedButton7
TAB_LAWS = (240, 269, 57, 49)  # SpeedButton6
ABOUT = (312, 269, 33, 49)
VIEW = (0, 0, 407, 241)
MINIMISE = (385, 13)  # window coordinates, the caption strip's minimise button

ABOUT_SIZE = (544, 375)
ABOUT_BACKGROUND = (160, 240)  # inside the ellipse, clear of every control
ABOUT_CLOSE = (336 + 4 + 11, 232 + 23 + 11)

PAGE1, PAGE2, LAWS = "page 1", "page 2", "laws"

# What a screen reader calls each page's view, and the page switches.
VIEW_NAMES = {PAGE1: "Афоризмы, страница 1", PAGE2: "Афоризмы, страница 2",
              LAWS: "Дурацкие законы"}
SWITCHES = {"Следующая страница": PAGE2, "Предыдущая страница": PAGE1,
            "Перейти на вкладку Дурацкие законы": LAWS, "Перейти на вкладку Мыслетка": PAGE1}
MAIN_NAME = os.environ.get("MYSLETKA_TITLE", "")


class Failure(Exception):
    pass


def same_ink(a, b):
    # Up to two pixels a row for the caret, a few rows for a caret at a line end.
    return sum(1 for x, y in zip(a, b) if abs(x - y) > 2) <= 3


# --- Xlib, only for reading screen pixels ---------------------------------


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(None)
        if not self.dpy:
            raise Failure("cannot open the display")
        self.root = x11.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h):
        """Rows of (r, g, b) of a screen rectangle (24-bit TrueColor, as Xvfb runs)."""
        img = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, 2)
        if not img:
            raise Failure(f"cannot read the screen at {x},{y} {w}x{h}")
        im = img.contents
        bpl = im.bytes_per_line
        raw = ctypes.string_at(im.data, bpl * h)
        self.x11.XDestroyImage(img)
        return [[(raw[j * bpl + 4 * i + 2], raw[j * bpl + 4 * i + 1], raw[j * bpl + 4 * i])
                 for i in range(w)] for j in range(h)]


# --- the keyboard focus, over AT-SPI ---------------------------------------


class Accessibility:
    """The program's accessible windows; where Qt has the keyboard focus."""

    def __init__(self, pid):
        import pyatspi
        self.at = pyatspi
        self.pid = pid
        self.app = wait("the program on the accessibility bus", self.find_app, 30)
        # Ask the program each time: a cached state can miss a change (the
        # controls of a hidden chooser go on saying they have the focus).
        from gi.repository import Atspi
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.app.clear_cache()

    def find_app(self):
        return application(self.pid)

    def nodes(self, node):
        return descendants(node)

    def focused(self):
        """(window, node) for each control that says it has the keyboard focus.
        Parts of a control (a view's viewport) say so with it: the control counts.
        Qt calls a list's current item focused whether the list has the focus or
        not: items do not count."""
        found = []
        items = (self.at.ROLE_LIST_ITEM, self.at.ROLE_TABLE_CELL, self.at.ROLE_TREE_ITEM)

        def walk(window, node):
            for child in node:
                if child is None:
                    continue
                if child.getState().contains(self.at.STATE_FOCUSED) and \
                        child.getRole() not in items:
                    found.append((window, child))
                else:
                    walk(window, child)

        for window in self.app:
            if window is not None:
                walk(window, window)
        return found

    def button(self, window_name, button):
        """The named window that shows, and its button of that name."""
        for window in self.app:
            if window is not None and window.name == window_name and \
                    window.getState().contains(self.at.STATE_SHOWING):
                for node in self.nodes(window):
                    if node.getRole() == self.at.ROLE_PUSH_BUTTON and \
                            node.name.replace("&", "") == button:
                        return window, node
        raise Failure(f"no button {button!r} in {window_name!r}")

    def press(self, window_name, button):
        """Presses the named button of the named window that shows."""
        _, node = self.button(window_name, button)
        node.queryAction().doAction(0)

    def button_offset(self, window_name, button):
        """Where the middle of the named button of the named window that shows
        lies in that window (Qt lays out its boxes by their fonts and style).
        Taken against the window's own extents: Qt 6.4 under icewm reports the
        window and its controls lower than they are, by the same amount."""
        window, node = self.button(window_name, button)
        coords = self.at.DESKTOP_COORDS
        w = window.queryComponent().getExtents(coords)
        b = node.queryComponent().getExtents(coords)
        return b.x - w.x + b.width // 2, b.y - w.y + b.height // 2

    def text_of(self, window_name, role):
        """The text of the first control with the role in the named window that shows."""
        for window in self.app:
            if window is not None and window.name == window_name and \
                    window.getState().contains(self.at.STATE_SHOWING):
                for node in self.nodes(window):
                    if node.getRole() == role:
                        text = node.queryText()
                        return text.getText(0, text.characterCount)
        return None


# --- helpers over the X tools ---------------------------------------------


def run(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout


def xdo(*args):
    subprocess.run(("xdotool",) + tuple(str(a) for a in args), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def windows_named(pattern):
    return run("xdotool", "search", "--onlyvisible", "--name", pattern).split()


def window_name(win):
    return run("xdotool", "getwindowname", win).strip()


def geometry(win):
    """(x, y, w, h, viewable) of a window, or None when it is gone."""
    out = run("xwininfo", "-id", win)
    if not out:
        return None
    num = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
    return (num("Absolute upper-left X"), num("Absolute upper-left Y"), num("Width"),
            num("Height"), "IsViewable" in out)


def wait(what, predicate, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.02)


class Walk:
    def __init__(self, pid, main, seed, home):
        self.pid = pid
        self.main = main
        self.home = home
        self.rng = random.Random(seed)
        self.screen = Screen()
        self.a11y = Accessibility(pid)
        self.page = PAGE1
        self.fingerprints = {}
        self.views = {}  # each page's ink when the walk last saw it
        self.came_back = False
        self.dark_text_on_page1 = False
        self.font_accepted = self.colour_accepted = False
        self.counts = {}
        self.tray_retries = 0

    # -- what a user sees ----------------------------------------------------

    def client_point(self, rect, rng=None):
        x, y, w, h = rect
        if rng:  # anywhere on the control but its edges
            return (MAIN_POS[0] + CLIENT[0] + x + rng.randint(3, w - 4),
                    MAIN_POS[1] + CLIENT[1] + y + rng.randint(3, h - 4))
        return MAIN_POS[0] + CLIENT[0] + x + w // 2, MAIN_POS[1] + CLIENT[1] + y + h // 2

    def click(self, rect, jitter=True):
        x, y = self.client_point(rect, self.rng if jitter else None)
        xdo("mousemove", x, y, "click", 1, "mousemove", *PARK)

    def interior(self, rect):
        # Inside the hover frame of a flat button: only its picture.
        x, y, w, h = rect
        ox, oy = MAIN_POS[0] + CLIENT[0], MAIN_POS[1] + CLIENT[1]
        return tuple(map(tuple, self.screen.grab(ox + x + 3, oy + y + 3, w - 6, h - 6)))

    def fingerprint(self):
        """The page-dependent buttons' pictures and whether the wide page-2 view shows."""
        ox, oy = MAIN_POS[0] + CLIENT[0], MAIN_POS[1] + CLIENT[1]
        # Page 2's view is two pixels wider than the others: its frame, not the
        # window's background, is in the last column.
        frame = self.screen.grab(ox + 408, oy + 100, 1, 1)[0][0]
        background = self.screen.grab(ox + 404, oy + 250, 1, 1)[0][0]
        return (tuple(hash(self.interior(r)) for r in
                      (BUTTON1, BUTTON2, SEARCH, TAB_APHORISMS, TAB_LAWS)), frame != background)

    def ink(self):
        """Per text row, how many pixels differ from the view's background.

        Unlike the pixels themselves this does not change with the caret's blink
        (one pixel a row) or with the selection's colour when the focus moves,
        so a view that nothing touched shows the same ink when it comes back.
        """
        ox, oy = MAIN_POS[0] + CLIENT[0], MAIN_POS[1] + CLIENT[1]
        rows = self.screen.grab(ox + 4, oy + 4, 380, 233)
        background = rows[0][0]
        return tuple(sum(1 for p in row if p != background) for row in rows)

    def alive(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                return not re.search(r"^State:\s+Z", f.read(), re.M)
        except FileNotFoundError:
            return False

    def rss_kib(self):
        with open(f"/proc/{self.pid}/status") as f:
            return int(re.search(r"^VmRSS:\s+(\d+) kB", f.read(), re.M).group(1))

    def no_failure_box(self):
        for win in windows_named("^Mysletka$"):
            raise Failure(f"a failure box is showing (window {win})")

    def closed(self, what):
        """Right after a dialog closed: closing a dialog never ends the program."""
        time.sleep(0.05)
        if not self.alive():
            raise Failure(f"the program ended when {what} closed")

    def focus(self):
        """The control with the keyboard focus: (window name, role, name), or None."""
        found = self.a11y.focused()
        if len(found) > 1:
            raise Failure("the keyboard focus is in more than one control: "
                          + ", ".join(repr(n.name) for _, n in found))
        if not found:
            return None
        window, node = found[0]
        at = self.a11y.at
        states = node.getState()
        if not (states.contains(at.STATE_SHOWING) and states.contains(at.STATE_ENABLED)):
            raise Failure(f"the keyboard focus is in {node.name!r}, which cannot be seen or used")
        if not window.getState().contains(at.STATE_SHOWING):
            raise Failure(f"the keyboard focus is in {node.name!r} of a hidden window")
        return window.name.strip(), node.getRole(), node.name

    def check_focus(self):
        f = self.focus()
        if f and f[0] == MAIN_NAME and f[1] == self.a11y.at.ROLE_TEXT \
                and f[2] != VIEW_NAMES[self.page]:
            raise Failure(f"the keyboard is in {f[2]!r}, but {self.page} is showing")
        return f

    def check(self):
        if not self.alive():
            raise Failure("the program is gone")
        self.no_failure_box()
        if os.listdir(self.home):
            raise Failure(f"the home is no longer empty: {os.listdir(self.home)}")
        stray = windows_named("^(Confirm|Найти|Шрифт|Выбор цвета|О программе)$")
        if stray:
            raise Failure("a window stayed open after its step: "
                          + ", ".join(window_name(w) for w in stray))
        g = geometry(self.main)
        if not g or not g[4]:
            raise Failure("the main window is not mapped")
        if g[:4] != MAIN_POS + (417, 346):
            raise Failure(f"the main window is at {g[:4]}")
        got = self.fingerprint()
        if got != self.fingerprints[self.page]:
            seen = [p for p, f in self.fingerprints.items() if f == got]
            raise Failure(f"expected the buttons of {self.page}, saw {seen or 'no known page'}")
        # The view showing is the page's own: as it was left, when nothing has
        # touched it since, and unlike the other pages' views.
        ink = self.ink()
        if not any(ink) and not (self.dark_text_on_page1 and self.page == PAGE1):
            raise Failure("the view area is empty")
        kept = self.views.get(self.page)
        if self.came_back and kept and not same_ink(ink, kept):
            raise Failure(f"{self.page} did not come back as it was left")
        for other, seen in self.views.items():
            if other != self.page and any(seen) and any(ink) and same_ink(ink, seen):
                if self.views.get(self.page) != seen:
                    raise Failure(f"{self.page} shows what {other} showed")
        self.views[self.page] = ink
        self.came_back = False
        self.check_focus()

    def calibrate(self):
        """Learns each page's look from the program's own start-up states."""
        start = wait("the keyboard focus at start", self.focus, 10)
        if start[2] != VIEW_NAMES[PAGE1]:
            raise Failure(f"at start the keyboard is in {start[2]!r}, not in page 1's text")
        self.fingerprints[PAGE1] = self.fingerprint()
        self.click(BUTTON1)
        wait("page 2", lambda: self.fingerprint() != self.fingerprints[PAGE1], 5)
        self.fingerprints[PAGE2] = self.fingerprint()
        self.click(TAB_LAWS)
        wait("the laws page", lambda: self.fingerprint() != self.fingerprints[PAGE2], 5)
        self.fingerprints[LAWS] = self.fingerprint()
        self.click(TAB_APHORISMS)
        wait("page 1 again", lambda: self.fingerprint() == self.fingerprints[PAGE1], 5)
        if len(set(self.fingerprints.values())) != 3:
            raise Failure("the pages' buttons cannot be told apart on screen")

    def settle(self):
        # A step's last event has been handled once the page's look is steady.
        wait(f"{self.page} on screen", lambda: self.fingerprint() == self.fingerprints[self.page], 5)

    # -- episodes ------------------------------------------------------------

    def step_navigate(self):
        # Mostly real switches; now and then a disabled or hidden button, which
        # must change nothing.
        moves = {PAGE1: [(BUTTON1, PAGE2, 3), (TAB_LAWS, LAWS, 3), (BUTTON2, PAGE1, 1),
                         (TAB_APHORISMS, PAGE1, 1)],
                 PAGE2: [(BUTTON2, PAGE1, 3), (TAB_LAWS, LAWS, 3), (BUTTON1, PAGE2, 1),
                         (TAB_APHORISMS, PAGE2, 1)],
                 LAWS: [(TAB_APHORISMS, PAGE1, 4), (TAB_LAWS, LAWS, 1), (BUTTON1, LAWS, 1)]}
        options = moves[self.page]
        rect, page, _ = self.rng.choices(options, weights=[o[2] for o in options])[0]
        self.click(rect)
        self.came_back = page != self.page
        self.page = page
        self.settle()

    def find_box(self):
        boxes = windows_named("^Найти$")
        return boxes[0] if boxes else None

    def find_text(self):
        return self.a11y.text_of("Найти", self.a11y.at.ROLE_TEXT)

    def step_search(self):
        # Double-click a word so the box opens with it (a hit at the caret), or
        # type a word no page holds (a miss). A double click on bare background
        # leaves the field empty.
        miss = self.rng.random() < 0.4
        x, y = self.client_point(VIEW, self.rng)
        xdo("mousemove", x, y, "click", "--repeat", 2, "--delay", 60, 1, "mousemove", *PARK)
        self.click(SEARCH)
        box = wait("the find box", self.find_box)
        word = None
        if miss:
            word = "zqxw" if self.rng.random() < 0.5 else "zqxw" + str(self.rng.randint(0, 999))
            xdo("windowactivate", "--sync", box, "key", "ctrl+a", "type", word)
        elif not self.find_text():
            self.empty_find(box)
            return
        for _ in range(self.rng.randint(1, 3)):
            # Enter and F3 in the box are both Find Next.
            key = self.rng.choice(["Return", "Return", "F3"])
            xdo("windowactivate", "--sync", box, "key", key)
            # The step is over once the confirmation asks, or the view has the focus.
            outcome = wait("the find step", lambda: windows_named("^Confirm$") or
                           run("xdotool", "getactivewindow").strip() == self.main)
            asked = isinstance(outcome, list)
            if miss and not asked:
                raise Failure(f"no confirmation after searching for {word!r}")
            if not asked:
                self.counted("search hit")
                continue
            self.counted("search miss")
            if not self.answer(outcome[0]):
                wait("the find box to close", lambda: not self.find_box())
                break
            wait("the find box to stay", self.find_box)
        box = self.find_box()
        if box:
            xdo("windowactivate", "--sync", box, "key", "Escape")
            wait("the find box to close", lambda: not self.find_box())
            self.closed("the find box")
        self.settle()

    def empty_find(self, box):
        """Enter and F3 with nothing to find: no question, the box stays."""
        for key in self.rng.sample(["Return", "F3", "F3 in the text"], 2):
            if key == "F3 in the text":
                xdo("windowactivate", "--sync", self.main, "key", "F3")
            else:
                xdo("windowactivate", "--sync", box, "key", key)
            time.sleep(0.3)
            if windows_named("^Confirm$"):
                raise Failure(f"{key} with an empty find text asked a question")
            if not self.find_box():
                raise Failure(f"{key} with an empty find text closed the find box")
        self.counted("empty find")
        xdo("windowactivate", "--sync", box, "key", "Escape")
        wait("the find box to close", lambda: not self.find_box())
        self.closed("the find box")
        self.settle()

    def step_empty_search(self):
        self.click(SEARCH)
        box = wait("the find box", self.find_box)
        xdo("windowactivate", "--sync", box, "key", "ctrl+a", "BackSpace")
        wait("an empty find text", lambda: self.find_text() == "", 5)
        self.empty_find(box)

    def answer(self, confirm):
        """Answers the confirmation; True when the answer keeps the find box."""
        keep = self.rng.random() < 0.5
        way = self.rng.choice(["letter", "alt", "click"])
        if not keep and self.rng.random() < 0.2:
            xdo("windowactivate", "--sync", confirm, "key", "Escape")  # Cancel
        elif way == "letter":
            xdo("windowactivate", "--sync", confirm, "key", "y" if keep else "n")
        elif way == "alt":
            xdo("windowactivate", "--sync", confirm, "key", "alt+y" if keep else "alt+n")
        else:
            x, y = self.a11y.button_offset("Confirm", "Yes" if keep else "No")
            g = geometry(confirm)
            if not (g and 0 <= x < g[2] and 0 <= y < g[3]):
                raise Failure(f"the question's button at {x},{y} is outside its box {g}")
            xdo("mousemove", "--window", confirm, x, y, "click", 1, "mousemove", *PARK)
            self.counted("answer by click")
        wait("the confirmation to close", lambda: not windows_named("^Confirm$"))
        self.closed("the question")
        self.counted("answer " + ("yes" if keep else "no"))
        return keep

    def step_chooser(self, rect, title):
        self.click(rect)
        dialog = wait(f"the {title} chooser", lambda: windows_named(f"^{title}$"))[0]
        accept = self.rng.random() < 0.5
        if rect == COLOUR and self.rng.random() < 0.5:
            self.a11y.press(title, "Добавить к пользовательским цветам")  # Add to Custom Colors
            self.counted("custom colour added")
        xdo("windowactivate", "--sync", dialog, "key", "Return" if accept else "Escape")
        wait(f"the {title} chooser to close", lambda: not windows_named(f"^{title}$"))
        self.closed(f"the {title} chooser")
        self.counted(f"{title} {'accepted' if accept else 'cancelled'}")
        if accept:
            # The views' look changed; learn it afresh. Black page-1 text on a
            # black background shows no ink at all.
            self.views.clear()
            if rect == FONT:
                self.font_accepted = True
            else:
                self.colour_accepted = True
            self.dark_text_on_page1 = self.font_accepted and self.colour_accepted
        self.settle()

    def tray_icon(self):
        for win in run("xdotool", "search", "--onlyvisible", "--classname", "^mysletka$").split():
            if win != self.main:
                g = geometry(win)
                if g and g[4] and g[2] > 1 and g[3] > 1:
                    return win
        return None

    def step_tray(self):
        x, y = MAIN_POS[0] + MINIMISE[0], MAIN_POS[1] + MINIMISE[1]
        xdo("mousemove", x, y, "click", 1, "mousemove", *PARK)
        wait("the main window to hide", lambda: not (geometry(self.main) or (0,) * 5)[4])
        self.restore_from_tray()
        wait("the tray icon to go", lambda: not self.tray_icon())
        self.settle()

    def restore_from_tray(self):
        icon = wait("the tray icon", self.tray_icon)
        for attempt in range(3):
            xdo("mousemove", "--window", icon, 12, 12, "click", "--repeat", 2, "--delay", 80, 1,
                "mousemove", *PARK)
            try:
                wait("the main window to come back",
                     lambda: (geometry(self.main) or (0,) * 5)[4], 3)
                return
            except Failure:
                # A double click that reached a newly embedded icon too early.
                self.tray_retries += 1
                icon = wait("the tray icon", self.tray_icon)
        raise Failure("three double clicks on the tray icon did not restore the window")

    def step_tray_with_dialog(self):
        """The window manager minimises the window while a dialog is open: the
        dialog goes to the tray with it, comes back with it, and is then closed."""
        kind = self.rng.choice(["find box", "question", "Шрифт", "Выбор цвета"])
        if kind in ("find box", "question"):
            self.click(SEARCH)
            box = wait("the find box", self.find_box)
            title = "Найти"
            if kind == "question":
                xdo("windowactivate", "--sync", box, "key", "ctrl+a", "type", "zqxw")
                xdo("windowactivate", "--sync", box, "key", "Return")
                wait("the question", lambda: windows_named("^Confirm$"))
                title = "Confirm"
        else:
            self.click(FONT if kind == "Шрифт" else COLOUR)
            wait(f"the {kind} chooser", lambda: windows_named(f"^{kind}$"))
            title = kind
        xdo("windowminimize", self.main)
        wait("the main window to hide", lambda: not (geometry(self.main) or (0,) * 5)[4])
        wait(f"the {kind} to go with it", lambda: not windows_named(f"^{title}$"))
        if not self.alive():
            raise Failure(f"the program ended on a minimise with the {kind} open")
        self.restore_from_tray()
        dialog = wait(f"the {kind} to come back", lambda: windows_named(f"^{title}$"))[0]
        if kind == "question":
            keep = self.answer(dialog)
            box = self.find_box()
            if keep != bool(box):
                raise Failure("the find box is " + ("open" if box else "closed")
                              + " after the answer " + ("yes" if keep else "no"))
            if box:
                xdo("windowactivate", "--sync", box, "key", "Escape")
                wait("the find box to close", lambda: not self.find_box())
                self.closed("the find box")
        else:
            xdo("windowactivate", "--sync", dialog, "key", "Escape")
            wait(f"the {kind} to close", lambda: not windows_named(f"^{title}$"))
            self.closed(f"the {kind}")
        wait("the tray icon to go", lambda: not self.tray_icon())
        self.counted(f"tray with {kind}")
        self.settle()

    def step_keyboard(self):
        """Keyboard only: Tab along the controls and Space on a page switch, or
        keys in the text; the keyboard must end where the reader can use it."""
        xdo("windowactivate", "--sync", self.main)
        f = wait("the keyboard focus", self.check_focus, 5)
        for _ in range(self.rng.randint(0, 6)):
            xdo("key", "Tab")
            f = wait("the keyboard focus after Tab", self.check_focus, 5)
        if f[1] == self.a11y.at.ROLE_TEXT:
            xdo("key", self.rng.choice(["ctrl+End", "ctrl+Home", "Next", "space"]))
            self.views.pop(self.page, None)  # it may have scrolled
            self.counted("keys in the text")
        elif f[2] in SWITCHES:
            page = SWITCHES[f[2]]
            xdo("key", "space")
            self.came_back = page != self.page
            self.page = page
            self.settle()
            # The button disabled itself or went: the text showing has the keyboard.
            got = wait("the keyboard in the text", self.check_focus, 5)
            if got[2] != VIEW_NAMES[self.page]:
                raise Failure(f"after Space on {f[2]!r} the keyboard is in {got[2]!r}")
            self.counted("Space on a page switch")
        else:
            self.counted("Tab only")
        # Back to the text, as a reader would: a button with the keyboard looks
        # raised, and the walk knows the pages by their buttons' look.
        for _ in range(12):
            f = wait("the keyboard focus", self.check_focus, 5)
            if f[1] == self.a11y.at.ROLE_TEXT:
                break
            xdo("key", "Tab")
        else:
            raise Failure("Tab never came back to the text")
        self.settle()

    def about_window(self):
        boxes = windows_named("^О программе$")
        return boxes[0] if boxes else None

    def step_about(self):
        self.click(ABOUT)
        win = wait("the about window", self.about_window)
        pos = geometry(win)[:2]
        for _ in range(self.rng.randint(0, 2)):
            # Keep the whole window above the taskbar: icewm holds a window
            # inside the work area, whatever its shape.
            dx = self.rng.randint(-60, 60)
            dy = self.rng.randint(-60, 60)
            nx = min(max(pos[0] + dx, 0), SCREEN_W - ABOUT_SIZE[0])
            ny = min(max(pos[1] + dy, 0), SCREEN_H - 60 - ABOUT_SIZE[1])
            sx, sy = pos[0] + ABOUT_BACKGROUND[0], pos[1] + ABOUT_BACKGROUND[1]
            tx, ty = sx + nx - pos[0], sy + ny - pos[1]
            xdo("mousemove", sx, sy, "mousedown", 1, "mousemove", (sx + tx) // 2, (sy + ty) // 2,
                "mousemove", tx, ty, "mouseup", 1, "mousemove", *PARK)
            wait(f"the about window at {nx},{ny}",
                 lambda: (geometry(win) or (None, None))[:2] == (nx, ny), 5)
            pos = (nx, ny)
            self.counted("about dragged")
        xdo("mousemove", pos[0] + ABOUT_CLOSE[0], pos[1] + ABOUT_CLOSE[1], "click", 1,
            "mousemove", *PARK)
        wait("the about window to close", lambda: not self.about_window())
        self.closed("the about window")
        self.settle()

    def counted(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1


def walk(pid, main_window, home, steps, seed, say=print):
    """The walk of STEPS episodes from SEED; what it measured (resident
    memory at step 100 and at the end, in KiB, and how often each episode
    ran). Raises Failure with where it failed and how to replay it."""
    say(f"soak: SEED={seed} STEPS={steps}")
    episodes = [(lambda: walker.step_navigate(), 25, "navigate"),
                (lambda: walker.step_keyboard(), 15, "keyboard"),
                (lambda: walker.step_search(), 20, "search"),
                (lambda: walker.step_empty_search(), 4, "empty search"),
                (lambda: walker.step_chooser(FONT, "Шрифт"), 6, "font"),
                (lambda: walker.step_chooser(COLOUR, "Выбор цвета"), 6, "colour"),
                (lambda: walker.step_tray(), 7, "tray"),
                (lambda: walker.step_tray_with_dialog(), 8, "tray with a dialog"),
                (lambda: walker.step_about(), 9, "about")]
    started = time.monotonic()
    rss100 = None
    step = 0
    walker = None
    try:
        walker = Walk(pid, main_window, seed, home)
        walker.calibrate()
        walker.check()
        for step in range(1, steps + 1):
            action, _, name = walker.rng.choices(episodes, weights=[e[1] for e in episodes])[0]
            action()
            walker.counted(name)
            walker.check()
            if step == min(100, steps):
                rss100 = walker.rss_kib()
                say(f"soak: step {step}, RSS {rss100} KiB")
            if step % 500 == 0:
                say(f"soak: step {step}, {time.monotonic() - started:.0f} s, RSS {walker.rss_kib()} KiB")
    except Failure as failure:
        raise Failure(f"step {step} ({walker.page if walker else 'start'}): {failure}; replay with SEED={seed}")
    rss_end = walker.rss_kib()
    say(f"soak: {steps} steps in {time.monotonic() - started:.0f} s; RSS {rss100} KiB at step {min(100, steps)}, "
        f"{rss_end} KiB at the end; tray double-click retries {walker.tray_retries}")
    say("soak: " + ", ".join(f"{k} {v}" for k, v in sorted(walker.counts.items())))
    return {"rss_at_100": rss100, "rss_at_end": rss_end, "counts": dict(walker.counts)}
