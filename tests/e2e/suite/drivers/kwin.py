"""KWin headless on a virtual output, on the session's bus, asked through
KWin scripts. What differs between KWin 5 and 6 is decided here, from the
version KWin gives."""
import glob
import json
import os
import re
import shutil
import subprocess

import kwin
from harness.wait import wait_for

from .base import Driver, Unavailable, Window
from .xorg import start_xvfb


class KWin(Driver):
    name = "kwin"
    tools = ("kwin_wayland", "import")
    cannot = {
        "frames": "the program's windows have no frame of KWin's",
    }

    def start(self):
        session = self.session
        if not session.bus_address:
            session.start_bus()
        # /usr/bin/kwin_wayland carries a file capability that a container
        # refuses to run: a copy of it (same file name, which KWin goes by)
        # has none.
        os.makedirs(session.path("kwin"))
        program = session.path("kwin", "kwin_wayland")
        shutil.copy("/usr/bin/kwin_wayland", program)
        found = re.match(r"kwin (\d+)\.(\S+)", subprocess.run([program, "--version"], capture_output=True,
                                                              text=True).stdout)
        assert found, "no version from kwin_wayland --version"
        self.major = int(found[1])
        self.version = found[0].split()[1]
        self.log = session.path("kwin.log")
        w, h = self.screen
        output, env = ["--virtual"], dict(session.env, QT_QPA_PLATFORM="wayland")
        self.output_display = None
        if self.major >= 6:
            # KWin grants a program the restricted protocols that its desktop
            # entry asks for; KWin 6 finds the entries through Plasma 6's
            # menu, which a Plasma session names, as here.
            env["XDG_MENU_PREFIX"] = "plasma-"
            # KWin 6's virtual output composites with OpenGL only on a render
            # node; with QPainter, without one, it takes no screenshots. Then
            # its output is a window on an X server of the test's own, read
            # from there (a screen a little larger, so that X's pointer rests
            # outside KWin's window).
            if not glob.glob("/dev/dri/renderD*"):
                self.output_display, _ = start_xvfb(session, w + 10, h + 10, "kwin-xvfb.log")
                subprocess.run(["xdotool", "mousemove", str(w + 6), str(h + 6)],
                               env=dict(session.env, DISPLAY=self.output_display), check=True)
                env["DISPLAY"] = self.output_display
                output = ["--x11-display", self.output_display]
        env["KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"] = "1"
        session.spawn([program, *output, "--width", str(w), "--height", str(h), "--socket", "mysletka-kwin",
                       "--no-lockscreen"], "kwin.log", env=env)
        self.bus = session.bus()
        if not wait_for(lambda: self.script("return true") is True, 60):
            raise Unavailable("KWin did not start: " + session.log("kwin.log"))

    def script(self, body):
        return json.loads(kwin.run_script(self.log, body, self.bus))

    def env(self):
        return {"WAYLAND_DISPLAY": "mysletka-kwin", "QT_QPA_PLATFORM": "wayland"}

    def windows(self):
        # (KWin 6 may place a window at half a pixel: it shows on the nearest one)
        rows = self.script("""return windows().map(w => [w.caption, w.resourceClass,
            ...[w.frameGeometry.x, w.frameGeometry.y, w.frameGeometry.width, w.frameGeometry.height].map(Math.round),
            w == activeWindow(), w.minimized, w.dock]);""")
        return [Window(t, x, y, w, h, focused=f, minimised=m, app_id=c)
                for t, c, x, y, w, h, f, m, dock in rows if not dock]

    @staticmethod
    def _select(title_re):
        return "windows().filter(w => new RegExp(%s).test(w.caption))" % json.dumps(title_re)

    def place_over(self, title_re, x, y):
        self.script(self._select(title_re) + ".forEach(w => { w.frameGeometry = {x: %d, y: %d, "
                    "width: w.frameGeometry.width, height: w.frameGeometry.height}; }); return true;" % (x, y))

    def focus(self, title_re):
        self.script(self._select(title_re) + ".forEach(w => { activate(w); }); return true;")

    def screenshot(self, path):
        if self.output_display:
            w, h = self.screen
            subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+0+0", "+repage", path],
                           env=dict(self.session.env, DISPLAY=self.output_display), check=True)
        else:
            kwin.screenshot(path, self.bus)
