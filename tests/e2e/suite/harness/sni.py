"""The stand-in D-Bus notification area (sni_host.py beside the scripts): its
watcher and host run as a process of the session's, as a desktop's would;
the test asks it through the module."""
import os

import sni_host

from .wait import wait_for


class StandInHost:
    def __init__(self, session):
        self.session = session
        self.log = session.path("host.log")
        session.spawn(["/usr/bin/python3", sni_host.__file__, "serve", self.log], "host-output.log")
        assert wait_for(lambda: "ready" in self.lines(), 10), \
            "the stand-in notification host did not start: " + session.log("host-output.log")
        self.bus = session.bus()

    def lines(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as f:
            return f.read().splitlines()

    def registered(self):
        return sum(1 for line in self.lines() if line.startswith("registered "))

    def unregistered(self):
        return sum(1 for line in self.lines() if line.startswith("unregistered "))

    def items(self):
        """The items the host lists now; a host that does not answer fails."""
        try:
            return sni_host.registered_items(self.bus)
        except Exception as e:
            raise AssertionError(f"the stand-in notification host did not answer: {e}")

    def call(self, method, token=None):
        """METHOD (Activate, SecondaryActivate, ContextMenu) on each item;
        with a token, handed over first, as Plasma's host does on a click."""
        try:
            sni_host.call(method, token, self.bus)
        except Exception as e:
            raise AssertionError(f"{method} on the item failed: {e}")

    def ping(self):
        """Each item's Status read: answered in order, it shows that every
        call before it has been handled."""
        try:
            sni_host.ping(self.bus)
        except Exception as e:
            raise AssertionError(f"the item did not answer: {e}")


