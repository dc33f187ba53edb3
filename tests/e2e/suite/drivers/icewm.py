"""icewm on a private X server: a taskbar and an XEmbed notification area.
Looked at with the X tools (xdotool, xprop, xwininfo), as a user's scripts
would."""
import os
import re
import subprocess

from harness.wait import wait_for

from .base import Driver, Window
from .xorg import start_xvfb


class IceWM(Driver):
    name = "icewm"
    tools = ("Xvfb", "xdpyinfo", "xdotool", "xprop", "xwininfo", "xmodmap", "import", "icewm")

    def __init__(self, session, screen=(1024, 768), scale=1, tray=True):
        """tray: False turns icewm's notification area off (a desktop
        without one)."""
        super().__init__(session, screen, scale)
        self.tray = tray

    def start(self):
        w, h = self.screen
        if not self.tray:
            # icewm reads its preferences from $HOME/.icewm.
            os.makedirs(os.path.join(self.session.home, ".icewm"), exist_ok=True)
            with open(os.path.join(self.session.home, ".icewm", "preferences"), "w") as f:
                f.write("TaskBarEnableSystemTray=0\n")
        # On a loaded machine the window manager (or the server under it) may
        # not come up the first time; try again on a fresh server.
        for _ in range(3):
            self.display, self.xvfb = start_xvfb(self.session, w, h)
            wm = self.session.spawn(["icewm"], "icewm.log", env=self.x_env())
            # Up once it owns the EWMH check window.
            if wait_for(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), 30):
                # The notification area, once its selection has an owner.
                if self.tray:
                    wait_for(lambda: "tray" in self.x("xwininfo", "-root", "-tree").lower(), 20)
                self.version = (self.x("icewm", "--version").split() or ["", None])[1]
                return
            wm.kill()
            self.xvfb.kill()
            self.xvfb.wait()
        raise RuntimeError("icewm did not start: " + self.session.log("icewm.log"))

    def x_env(self):
        return dict(self.session.env, DISPLAY=self.display)

    def env(self):
        # (Qt would use a D-Bus tray if the session bus had a notification host.)
        return {"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb"}

    def x(self, *command, check=False):
        """What the X tool prints ("" when it fails and check is false)."""
        result = subprocess.run(command, env=self.x_env(), capture_output=True, text=True)
        if check and result.returncode:
            raise AssertionError(f"{command[0]} failed: {result.stderr.strip()}")
        return result.stdout if result.returncode == 0 else ""

    # --- windows
    def geometry(self, xid):
        """(x, y, w, h) of an X window on the screen, or None."""
        info = self.x("xwininfo", "-id", str(xid))
        values = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s*(-?\d+)",
                                 info, re.M))
        if len(values) < 4:
            return None
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def _window(self, xid, focus=None):
        title = self.x("xdotool", "getwindowname", str(xid)).rstrip("\n")
        geometry = self.geometry(xid)
        if geometry is None:
            return None
        if focus is None:
            focus = self.x("xdotool", "getwindowfocus").strip()
        state = self.x("xprop", "-id", str(xid), "_NET_WM_STATE")
        return Window(title, *geometry, focused=focus == str(xid), minimised="_NET_WM_STATE_HIDDEN" in state,
                      id=int(xid))

    def windows(self):
        focus = self.x("xdotool", "getwindowfocus").strip()
        found = (self._window(i, focus) for i in self.x("xdotool", "search", "--onlyvisible", "--name", ".").split())
        return [w for w in found if w and w.title]

    def window(self, title_re):
        for xid in self.x("xdotool", "search", "--onlyvisible", "--name", title_re).split():
            window = self._window(xid)
            if window and re.search(title_re, window.title):
                return window
        return None

    def mapped(self, window):
        return "Map State: IsViewable" in self.x("xwininfo", "-id", str(window.id))

    def frame_extents(self, window):
        """(left, right, top, bottom) of icewm's frame, or None before it frames it."""
        found = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", self.x("xprop", "-id", str(window.id),
                                                                    "_NET_FRAME_EXTENTS"))
        return tuple(map(int, found.groups())) if found else None

    def frame(self, window):
        left, right, top, bottom = self.frame_extents(window) or (0, 0, 0, 0)
        x, y, w, h = self.geometry(window.id) or (window.x, window.y, window.width, window.height)
        return x - left, y - top, w + left + right, h + top + bottom

    def work_area(self):
        found = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", self.x("xprop", "-root", "_NET_WORKAREA"))
        assert found, "icewm set no work area"
        return tuple(map(int, found.groups()))

    def place_over(self, title_re, x, y):
        window = self.window(title_re)
        assert window, f"no window {title_re} to place"
        self.x("xdotool", "windowmove", str(window.id), str(x), str(y), check=True)

    def focus(self, title_re):
        window = self.window(title_re)
        assert window, f"no window {title_re} to focus"
        self.x("xdotool", "windowactivate", "--sync", str(window.id), check=True)

    def net_wm(self, window, prop):
        """An EWMH property of the window, as xprop prints it."""
        return self.x("xprop", "-id", str(window.id), prop)

    # --- what a person sees and does
    def screenshot(self, path):
        self.x("import", "-window", "root", path, check=True)

    def click(self, x, y, button=1):
        self.x("xdotool", "mousemove", str(x), str(y), "click", str(button), check=True)

    def park_pointer(self):
        """The pointer on the bare desktop: no hover frames, no tool tips."""
        self.x("xdotool", "mousemove", str(self.screen[0] - 14), "10", check=True)

    def key(self, *keys, window=None):
        command = ["xdotool"]
        if window is not None:
            command += ["windowactivate", "--sync", str(window.id)]
        self.x(*command, "key", *keys, check=True)

    def type_text(self, text):
        # xdotool types a character missing from the keymap by rebinding a
        # spare keycode for each keystroke, and a client that reads the keymap
        # late then gets a wrong or no character: bind each such character to
        # a free keycode once, before typing.
        free = [line.split()[1] for line in self.x("xmodmap", "-pke").splitlines() if len(line.split()) == 3]
        bound = set()
        for ch in text:
            if (ch.isprintable() and ord(ch) < 128) or ch in bound:
                continue
            assert free, f"no free keycode left for {ch!r}"
            self.x("xmodmap", "-e", f"keycode {free.pop(0)} = U{ord(ch):04X}", check=True)
            bound.add(ch)
        self.x("xdotool", "type", "--delay", "20", text, check=True)

    def bind_keysym(self, keysym):
        """Binds an X key symbol to a spare keycode, so that xdotool's key
        reaches a client through its keymap."""
        free = [line.split()[1] for line in self.x("xmodmap", "-pke").splitlines() if len(line.split()) == 3]
        self.x("xmodmap", "-e", f"keycode {free[0]} = {keysym}", check=True)

    # --- the notification area
    def tray_items(self):
        """The program's icon windows in icewm's notification area (Qt makes
        a new one each time the icon shows; its tool tip is a window of the
        same class, and its other windows are icewm's clients)."""
        managed = {int(v, 16) for v in re.findall(r"0x[0-9a-f]+", self.x("xprop", "-root", "_NET_CLIENT_LIST"))}
        items = []
        for xid in self.x("xdotool", "search", "--onlyvisible", "--classname", "^mysletka$").split():
            if int(xid) in managed:
                continue
            if "TOOLTIP" in self.x("xprop", "-id", xid, "_NET_WM_WINDOW_TYPE"):
                continue
            geometry = self.geometry(xid)
            if geometry:
                items.append(geometry)
        return items
