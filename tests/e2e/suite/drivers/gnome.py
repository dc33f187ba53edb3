"""GNOME Shell headless on one virtual monitor, on the session's bus, asked
through Eval (a test-only extension puts the shell in unsafe mode)."""
import json
import os
import re
import subprocess

import gnome_shell
from harness.wait import wait_for

from .base import Driver, Unavailable, Window

UUID = "mysletka-test@example.org"


class Gnome(Driver):
    name = "gnome"
    tools = ("gnome-shell", "dbus-daemon")
    cannot = {
        "frames": "the program's windows have no frame of the shell's",
    }

    def start(self):
        session = self.session
        if not session.bus_address:
            session.start_bus()
        # In a container with /run/systemd/seats the shell asks logind on the
        # system bus, and aborts without it: give it a private, empty one.
        session.start_bus("system_bus", system=True)
        # The shell loads only an extension that names its major version;
        # from 45 on, an extension is an ES module whose default export is
        # the extension. What differs between versions is decided here.
        found = re.match(r"GNOME Shell (\d+)", subprocess.run(["gnome-shell", "--version"], capture_output=True,
                                                                text=True).stdout)
        assert found, "no version from gnome-shell --version"
        self.major = int(found[1])
        self.version = found[0].split()[-1]
        extension = os.path.join(session.home, ".local/share/gnome-shell/extensions", UUID)
        os.makedirs(extension)
        with open(os.path.join(extension, "metadata.json"), "w") as f:
            json.dump({"uuid": UUID, "name": "Mysletka test", "description": "Lets the tests call Eval",
                       "shell-version": [str(self.major)]}, f)
        body = ("enable() { global.context.unsafe_mode = true; } "
                "disable() { global.context.unsafe_mode = false; }")
        with open(os.path.join(extension, "extension.js"), "w") as f:
            f.write(f"export default class {{ {body} }}\n" if self.major >= 45 else
                    f"function init() {{ return {{ {body.replace('} ', '}, ')} }}; }}\n")
        w, h = self.screen
        env = dict(session.env, WAYLAND_DISPLAY="mysletka-gnome", QT_QPA_PLATFORM="wayland")
        session.spawn(["gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor", f"{w}x{h}",
                       "--wayland-display", "mysletka-gnome"], "gnome-shell.log", env=env)
        self.bus = session.bus()

        def answers():
            self.bus.get_object("org.gnome.Shell", "/org/gnome/Shell").Get(
                "org.gnome.Shell", "ShellVersion", dbus_interface="org.freedesktop.DBus.Properties")
            return True
        if not wait_for(answers, 60):
            raise Unavailable("GNOME Shell did not start: " + session.log("gnome-shell.log"))

        # gnome-extensions would ask the extension-prefs service, which the
        # shell's package does not start: ask the shell, again until it has
        # read its extensions.
        def unsafe():
            self.bus.get_object("org.gnome.Shell", "/org/gnome/Shell").EnableExtension(
                UUID, dbus_interface="org.gnome.Shell.Extensions")
            return gnome_shell.evaluate("true", self.bus)[0]
        assert wait_for(unsafe, 30), "the shell does not run Eval (unsafe mode)"
        # GNOME starts in the overview, where no window has the focus; and its
        # banner for a session as root would cover the windows' tops. GNOME
        # 48 opens the overview in its start-up animation, and a hide asked
        # for before that is lost: hide it once the start-up is over.
        assert wait_for(lambda: self.eval("Main.layoutManager._startingUp") is False, 30), \
            "the shell's start-up does not end"
        assert wait_for(lambda: self.eval("Main.overview.hide(); Main.overview.visible || "
                                          "Main.overview.animationInProgress") is False, 10), \
            "the shell's overview does not hide"
        self.eval("Main.messageTray.bannerBlocked = true; Main.messageTray.getSources().forEach(s => s.destroy())")

    def eval(self, js):
        ok, value = gnome_shell.evaluate(js, self.bus)
        assert ok, f"the shell's Eval failed: {value}"
        return json.loads(value) if value else None

    def env(self):
        return {"WAYLAND_DISPLAY": "mysletka-gnome", "QT_QPA_PLATFORM": "wayland"}

    def windows(self):
        rows = self.eval("""global.get_window_actors().map(a => a.meta_window).map(w => {
            const r = w.get_frame_rect();
            return [w.get_title(), w.get_wm_class(), r.x, r.y, r.width, r.height, w.has_focus(), w.minimized];
        })""")
        return [Window(t or "", x, y, w, h, focused=f, minimised=m, app_id=c or "")
                for t, c, x, y, w, h, f, m in rows]

    @staticmethod
    def _select(title_re):
        return ("global.get_window_actors().map(a => a.meta_window).filter(w => new RegExp(%s).test(w.get_title()))"
                % json.dumps(title_re))

    def place_over(self, title_re, x, y):
        self.eval(self._select(title_re) + f".forEach(w => w.move_frame(true, {x}, {y}))")

    def focus(self, title_re):
        self.eval(self._select(title_re) +
                  ".forEach(w => Main.activateWindow(w, global.display.get_current_time_roundtrip()))")

    def screenshot(self, path):
        assert gnome_shell.screenshot(path, self.bus), "the shell took no screenshot"
