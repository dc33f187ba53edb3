"""The one interface every test reaches a desktop through."""
import os
import re
import shutil
from dataclasses import dataclass

import pytest


@dataclass
class Window:
    title: str
    x: int
    y: int
    width: int
    height: int
    focused: bool = False
    minimised: bool = False
    app_id: str = ""
    id: int = 0  # the X window, where there is one


class Unavailable(Exception):
    """The desktop cannot start here."""


def unavailable(message):
    """A desktop that cannot start skips the test, but fails it in CI
    (CI=true), where every desktop must run."""
    if os.environ.get("CI") == "true":
        pytest.fail(message)
    pytest.skip(message)


def require_tools(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        pytest.skip("not installed: " + " ".join(missing))


class Driver:
    """A headless desktop of a test's own.

    name      what tests and messages call it
    cannot    what this desktop cannot be asked, each with its reason:
              a test that needs it skips with that reason
    """

    name = "?"
    tools = ()
    cannot = {}

    def __init__(self, session, screen=(1024, 768), scale=1):
        self.session = session
        self.screen = screen
        self.scale = scale
        self.version = None

    def require(self, *abilities):
        """Skips the test when this desktop cannot do one of abilities."""
        for ability in abilities:
            if ability in self.cannot:
                pytest.skip(f"{self.name}: {self.cannot[ability]}")

    # --- start and stop
    def start(self):
        raise NotImplementedError

    def stop(self):
        """Ends what start began (the session ends the processes)."""

    def env(self):
        """What a program on this desktop needs in its environment."""
        return {}

    # --- windows
    def windows(self):
        """The shown windows, as Window."""
        raise NotImplementedError

    def window(self, title_re):
        """The first shown window whose title matches title_re, or None."""
        pattern = re.compile(title_re)
        return next((w for w in self.windows() if pattern.search(w.title)), None)

    def focused(self):
        """The window with the keyboard focus, or None."""
        return next((w for w in self.windows() if w.focused), None)

    def frame(self, window):
        """(x, y, w, h) of the window with the desktop's frame around it."""
        return window.x, window.y, window.width, window.height

    def work_area(self):
        """(x, y, w, h) of the screen less the desktop's panels."""
        return (0, 0, *self.screen)

    def place_over(self, title_re, x, y):
        raise NotImplementedError

    def focus(self, title_re):
        raise NotImplementedError

    # --- what a person sees and does
    def screenshot(self, path):
        raise NotImplementedError

    def click(self, x, y, button=1):
        raise NotImplementedError

    def key(self, *keys):
        """Presses keys together (X key names: "alt+F4", "Return")."""
        raise NotImplementedError

    def type_text(self, text):
        raise NotImplementedError

    # --- the notification area and launchers
    def tray_items(self):
        """The notification area's items of the program, as (x, y, w, h)."""
        raise NotImplementedError

    def launcher_token(self):
        """An activation token got the way this desktop's launchers get one."""
        raise NotImplementedError
