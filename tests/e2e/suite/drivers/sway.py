"""sway on its headless backend, for the program as a native Wayland client.
sway refuses to run as root, so it runs as nobody with a runtime folder of its
own; the test and the program stay root and reach it by its sockets' full
paths. The seat has no pointer or keyboard of its own: the driver brings a
virtual pointer (vpointer.c) and virtual keyboards (wtype)."""
import glob
import json
import os
import shutil
import subprocess

from harness.wait import wait_for

from .base import Driver, Unavailable, Window

# The helpers beside the scripts.
HELPERS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Sway(Driver):
    name = "sway"
    tools = ("sway", "swaymsg", "grim", "setpriv")
    cannot = {
        "tray": "no bar runs on the headless sway: tests bring a stand-in notification host",
    }

    def __init__(self, session, screen=(1024, 768), scale=1, config=()):
        super().__init__(session, screen, scale)
        self.config = list(config)
        self.pointer = None

    def start(self):
        directory = self.session.path("sway")
        os.chmod(self.session.tmp, 0o711)
        os.mkdir(directory, 0o700)
        w, h = self.screen
        # sway frames a window that does not negotiate its decoration, as Qt's
        # frameless ones do not; desktops without server-side frames show none.
        # An activation with a valid token focuses the window, as on other
        # desktops (sway 1.7 only marks it urgent by default).
        lines = [f"output HEADLESS-1 resolution {w}x{h} position 0 0", "xwayland disable",
                 "default_border none", "default_floating_border none", "focus_follows_mouse no",
                 "focus_on_window_activation focus"]
        if self.scale != 1:
            lines.append(f"output HEADLESS-1 scale {self.scale}")
        with open(os.path.join(directory, "config"), "w") as f:
            f.write("\n".join(lines + self.config) + "\n")
        shutil.chown(directory, "nobody", "nogroup")
        shutil.chown(os.path.join(directory, "config"), "nobody", "nogroup")
        env = {"PATH": os.environ["PATH"], "HOME": directory, "XDG_RUNTIME_DIR": directory,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.session.spawn(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "sway", "-c",
                            os.path.join(directory, "config")], "sway.log", env=env)
        sockets = wait_for(lambda: (glob.glob(directory + "/wayland-?") and glob.glob(directory + "/sway-ipc.*.sock")
                                    and (sorted(glob.glob(directory + "/wayland-?"))[0],
                                         sorted(glob.glob(directory + "/sway-ipc.*.sock"))[0])), 20)
        if not sockets:
            raise Unavailable("sway did not start: " + self.session.log("sway.log"))
        self.wayland_display, self.swaysock = sockets
        assert wait_for(lambda: self.msg("-t", "get_outputs"), 10), "sway does not answer"
        self.version = json.loads(self.msg("-t", "get_version"))["human_readable"]
        output = json.loads(self.msg("-t", "get_outputs"))[0]["rect"]
        self.logical = (output["width"], output["height"])

    def env(self):
        return {"WAYLAND_DISPLAY": self.wayland_display, "SWAYSOCK": self.swaysock, "QT_QPA_PLATFORM": "wayland"}

    def tool_env(self):
        return dict(self.session.env, **self.env())

    def msg(self, *args, check=False):
        result = subprocess.run(["swaymsg", *args], env=self.tool_env(), capture_output=True, text=True)
        if check and result.returncode:
            raise AssertionError("swaymsg " + " ".join(args) + ": " + (result.stdout + result.stderr).strip())
        return result.stdout if result.returncode == 0 else ""

    # --- windows
    def windows(self):
        def walk(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from walk(child)
        tree = self.msg("-t", "get_tree")
        if not tree:
            return []
        found = []
        for node in walk(json.loads(tree)):
            if node.get("pid") and node.get("visible"):
                r = node["rect"]
                found.append(Window(node.get("name") or "", r["x"], r["y"], r["width"], r["height"],
                                    focused=bool(node.get("focused")), app_id=node.get("app_id") or ""))
        return found

    def work_area(self):
        return (0, 0, *self.logical)

    @staticmethod
    def _criteria(title_re):
        return '[title="%s"]' % title_re.replace('"', '\\"')

    def place_over(self, title_re, x, y):
        self.msg(self._criteria(title_re) + f" move position {x} {y}", check=True)

    def focus(self, title_re):
        self.msg(self._criteria(title_re) + " focus", check=True)

    # --- what a person sees and does
    def screenshot(self, path):
        subprocess.run(["grim", path], env=self.tool_env(), check=True, capture_output=True)

    def start_pointer(self):
        if self.pointer is not None:
            return
        """The virtual pointer, there before a program starts (a client binds
        the seat's pointer when it starts)."""
        helper = os.environ.get("MYSLETKA_VPOINTER")
        assert helper and os.access(helper, os.X_OK), f"no virtual pointer helper at {helper}"
        self.pointer = subprocess.Popen([helper, *map(str, self.logical)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, env=self.tool_env(),
                                        start_new_session=True)
        self.session.processes.append(self.pointer)
        assert self.pointer.stdout.readline().strip() == "ok", "the virtual pointer did not start"

    def point(self, *steps):
        """Steps for the virtual pointer (vpointer.c): move X Y, down, up, click."""
        if self.pointer is None:
            self.start_pointer()
        self.pointer.stdin.write(" ".join(map(str, steps)) + "\n")
        self.pointer.stdin.flush()
        reply = self.pointer.stdout.readline().strip()
        assert reply == "ok", f"virtual pointer: {reply or 'no answer'}"

    def click(self, x, y, button=1):
        assert button == 1, "the virtual pointer clicks the left button"
        self.point("move", x, y, "click")

    def key(self, *keys):
        # wtype -k names one key: modifiers with -M and -m.
        for combination in keys:
            *modifiers, name = combination.split("+")
            command = ["wtype"]
            for m in modifiers:
                command += ["-M", m]
            command += ["-k", name]
            for m in reversed(modifiers):
                command += ["-m", m]
            subprocess.run(command, env=self.tool_env(), check=True)

    def type_text(self, text):
        subprocess.run(["wtype", text], env=self.tool_env(), check=True)

    def start_keyboard(self):
        """A keyboard for the seat from now on. A short-lived virtual one
        (each wtype run) would be gone before a client has bound its
        keyboard; one that lives for the whole test gives the seat a keyboard
        from the start."""
        self.session.spawn(["wtype", "-s", "600000"], "keyboard.log", env=self.tool_env())

    # --- a launcher's token
    def start_launcher(self):
        """The launcher of token_launcher.py: a GTK window that obtains
        tokens as GTK programs do, with the serial of its last key press."""
        env = dict(self.tool_env(), NO_AT_BRIDGE="1")
        env.pop("QT_QPA_PLATFORM")
        self.launcher = subprocess.Popen(["/usr/bin/python3", os.path.join(HELPERS, "token_launcher.py")],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env,
                                         stderr=open(self.session.path("launcher.log"), "w"), start_new_session=True)
        self.session.processes.append(self.launcher)
        self._launcher_says("mapped")

    def _launcher_says(self, word):
        import select
        ready, _, _ = select.select([self.launcher.stdout], [], [], 20)
        assert ready, f"the launcher did not answer ({word}): {self.session.log('launcher.log')}"
        said, _, rest = self.launcher.stdout.readline().rstrip("\n").partition(" ")
        assert said == word, f"the launcher said '{said} {rest}', not {word}: {self.session.log('launcher.log')}"
        return rest

    def launcher_token(self):
        """A token for the launcher's own key press, with the launcher focused
        (as a launcher has one on the reader's key press)."""
        self.focus("^launcher$")
        assert wait_for(lambda: self.focused() and self.focused().title == "launcher", 5), \
            "the launcher did not get the focus"
        self.key("space")
        self._launcher_says("key")
        self.launcher.stdin.write("token\n")
        self.launcher.stdin.flush()
        return self._launcher_says("token")
