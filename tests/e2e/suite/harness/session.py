"""A test's session: a folder of its own for everything it makes, a home and a
runtime folder, private buses, and the processes it started, ended with it."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

from .wait import wait_for

# A private bus: the session bus's own configuration, at an address of the
# test's own, so that nothing reaches the desktop running the tests.
BUS_COMMAND = ["dbus-daemon", "--session", "--nofork", "--nopidfile"]


class Bus:
    """The private session bus of one run of the suite, with the
    accessibility bus it starts. One for the run: a process holds its
    accessibility bus connection (libatspi's) for good, so the tests that
    look at the program over AT-SPI from this process share it."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="mysletka-bus.")
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        socket = os.path.join(self.tmp, "bus")
        self.address = "unix:path=" + socket
        # What the bus starts (the accessibility bus) puts its socket in
        # this runtime folder, not in one shared with other runs.
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        env.pop("DISPLAY", None)
        self.log = open(os.path.join(self.tmp, "bus.log"), "ab")
        self.process = subprocess.Popen(BUS_COMMAND + ["--address=" + self.address], stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT, env=env,
                                        start_new_session=True)
        if not wait_for(lambda: os.path.exists(socket), 10):
            raise RuntimeError("the private session bus did not start")

    def connection(self):
        import dbus
        return dbus.bus.BusConnection(self.address)

    def close(self):
        # The accessibility bus a session bus starts outlives that bus.
        try:
            pid = self.connection().get_object("org.freedesktop.DBus", "/").GetConnectionUnixProcessID(
                "org.a11y.Bus", dbus_interface="org.freedesktop.DBus")
            os.kill(int(pid), signal.SIGTERM)
        except Exception:  # no accessibility bus was started
            pass
        os.killpg(self.process.pid, signal.SIGTERM)
        self.process.wait()
        self.log.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


class Session:
    def __init__(self, keep=False, bus=None):
        self.tmp = tempfile.mkdtemp(prefix="mysletka-e2e.")
        self.keep = keep
        self.failed = False
        self.home = os.path.join(self.tmp, "home")
        self.runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        # What a program started in this session gets; drivers add their
        # display to it.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                 "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID", "SWAYSOCK",
                                 "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, LC_ALL="C.UTF-8")
        self.processes = []
        self.bus_address = None
        if bus is not None:
            self.bus_address = bus.address
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.address

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def spawn(self, command, log, env=None, **kwargs):
        """Starts command with its output in the session folder's file log;
        it is ended with the session."""
        out = open(self.path(log), "ab")
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                   env=env if env is not None else self.env, start_new_session=True, **kwargs)
        out.close()
        self.processes.append(process)
        return process

    def log(self, name, lines=3):
        try:
            with open(self.path(name), errors="replace") as f:
                return "".join(f.readlines()[-lines:]).strip()
        except OSError:
            return ""

    def start_bus(self, name="bus", system=False):
        """A private bus at session folder/NAME; its address. The session bus
        (system=False) becomes this session's DBUS_SESSION_BUS_ADDRESS."""
        socket = self.path(name)
        self.spawn(BUS_COMMAND + ["--address=unix:path=" + socket], name + ".log")
        if not wait_for(lambda: os.path.exists(socket), 10):
            raise RuntimeError("the private bus did not start: " + self.log(name + ".log"))
        address = "unix:path=" + socket
        if system:
            self.env["DBUS_SYSTEM_BUS_ADDRESS"] = address
        else:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = address
            self.bus_address = address
        return address

    def bus(self):
        """A connection to the session's bus (dbus-python)."""
        import dbus
        return dbus.bus.BusConnection(self.bus_address)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    process.terminate()
        deadline = time.monotonic() + 5
        for process in self.processes:
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    process.kill()
                process.wait()
        if not self.keep and not self.failed:
            shutil.rmtree(self.tmp, ignore_errors=True)
