"""The program under test: its process, its output and the rule that it
prints nothing in normal use."""
import os
import re
import signal
import subprocess

from .wait import wait_for

# The application id the build was configured with, as CTest passes it.
APP_ID = os.environ.get("MYSLETKA_APP_ID", "org.example.Mysletka")


def _version():
    """The program's version as CTest passes it from the build; read from
    project() in CMakeLists.txt when the suite runs on its own."""
    if os.environ.get("MYSLETKA_VERSION"):
        return os.environ["MYSLETKA_VERSION"]
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../../CMakeLists.txt")
    with open(top) as f:
        found = re.search(r"^project\(mysletka VERSION ([0-9.]+)", f.read(), re.M)
    return found[1] if found else ""


TITLE = os.environ.get("MYSLETKA_TITLE") or "Мыслетка v" + _version()
# The main window's title as a whole-title pattern.
TITLE_RE = "^" + re.escape(TITLE) + "$"

# What may show in the program's output, each whole line, with its reason.
ALLOWED = [
    # A Wayland protocol trace (WAYLAND_DEBUG), asked for by a test.
    re.compile(r"\[ *[0-9]+\.[0-9]+\] .*"),
]


class Program:
    def __init__(self, session, driver, binary, args=(), env=None, log="program.log", command=None, cwd=None):
        self.session, self.driver, self.binary = session, driver, binary
        self.log_path = session.path(log)
        environment = dict(session.env)
        environment.update(driver.env())
        environment.update(env or {})
        self.process = session.spawn(command or [binary, *args], log, env=environment, cwd=cwd)
        self.pid = self.process.pid
        self.checked = False

    def alive(self):
        return self.process.poll() is None

    def main_window(self, timeout=30):
        """The main window once the desktop lists it, else a failure."""
        window = wait_for(lambda: self.driver.window(TITLE_RE), timeout)
        assert window, f"the main window did not appear on {self.driver.name}"
        return window

    def wait_exit(self, timeout=10):
        """The exit status once the program has ended, else None."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def terminate(self):
        """SIGTERM; the exit status (a program that does not end fails)."""
        self.process.send_signal(signal.SIGTERM)
        status = self.wait_exit(10)
        assert status is not None, "SIGTERM did not end the program"
        return status

    def output(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def unexpected_output(self):
        return [line for line in self.output().splitlines() if not any(a.fullmatch(line) for a in ALLOWED)]

    def check_output(self):
        """Fails on any line the program printed but for those allowed."""
        self.checked = True
        assert "qt.qpa.xcb: internal error" not in self.output(), "the program reported xcb internal errors"
        unexpected = self.unexpected_output()
        assert not unexpected, "the program printed:\n" + "\n".join(unexpected)

    def stop(self):
        if self.alive():
            self.process.kill()
            self.process.wait()


def programs_on(env):
    """The pids of the running programs started with this display and
    runtime folder (env: what a program there gets). Its name alone may be
    another test's too, in a runtime folder of its own."""
    wanted = {f"{k}={env[k]}".encode() for k in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "DISPLAY") if k in env}
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if not f.read().startswith("mysletka"):
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if wanted <= set(f.read().split(b"\0")):
                    found.append(int(pid))
        except OSError:  # (a start that is just ending may be gone by now)
            continue
    return sorted(found)


def start_again(session, driver, binary, **launch_variables):
    """The program started again with those launch variables (and no
    others); it must hand over and end with status 0 within 10 s, printing
    nothing."""
    env = dict(session.env, **driver.env(), **launch_variables)
    result = subprocess.run(["timeout", "10", binary], env=env, capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    described = " ".join(f"{k}={v}" for k, v in launch_variables.items()) or "no token"
    assert result.returncode == 0, f"the second start ({described}) ended with status {result.returncode}"
    printed = (result.stdout + result.stderr).strip()
    assert not printed, f"the second start ({described}) printed: {printed}"
