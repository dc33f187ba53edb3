"""The program's controls and windows over AT-SPI (atspi_do.py and
atspi_state.py beside the scripts, as modules), which needs no pointer and no
coordinates: a headless Wayland desktop has neither. The program must run
with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the run's session bus."""
import pytest


def _modules():
    # Imported late: the accessibility bus is found through the session bus
    # address the run sets first (conftest.py).
    import atspi_do
    import atspi_tree
    return atspi_do, atspi_tree


class Atspi:
    def __init__(self, program):
        self.pid = program.pid

    def _run(self, step, *args):
        atspi_do, atspi_tree = _modules()
        try:
            return step(atspi_do)(*args)
        except atspi_tree.Failure as e:
            pytest.fail(str(e.code).removeprefix("FAIL: "))

    def press(self, target):
        """Presses the one showing button [WINDOW/]NAME (alternatives with "|")."""
        self._run(lambda m: m.press, self.pid, target)

    def _titles(self, title):
        atspi_do, _ = _modules()
        return [w for w in atspi_do.windows(self.pid) if atspi_do.matches(w, title.split("|"))]

    def window(self, title):
        """Waits until a window called TITLE shows."""
        self._run(lambda m: lambda: m.wait(f"no window {title!r} shows", lambda: self._titles(title)))

    def gone(self, title):
        self._run(lambda m: lambda: m.wait(f"window {title!r} still shows", lambda: not self._titles(title)))

    def button_extents(self, target):
        """(x, y, w, h) of the one showing button [WINDOW/]NAME inside its
        window (window coordinates: a Wayland client knows no others)."""
        atspi_do, atspi_tree = _modules()
        import pyatspi
        window_names, _, name = target.rpartition("/")
        found = [n for w in atspi_do.windows(self.pid)
                 if not window_names or atspi_do.matches(w, window_names.split("|"))
                 for n in atspi_tree.descendants(w)
                 if n.getRole() in atspi_do.BUTTONS and atspi_do.matches(n, name.split("|")) and atspi_do.showing(n)]
        assert len(found) == 1, f"{len(found)} showing buttons {target!r}"
        e = found[0].queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return e.x, e.y, e.width, e.height
