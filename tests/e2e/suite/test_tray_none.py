"""Without a notification area (icewm with its system tray turned off) a
minimise, from the caption's button or from the window manager, must not lose
the window: it is minimised as usual, with a taskbar entry, and comes back
where it was."""
import re

import pytest

from harness.layout import MINIMISE, window_point
from harness.wait import wait_for


@pytest.mark.parametrize("desktop", [{"name": "icewm", "tray": False}], indirect=True, ids=["icewm-no-tray"])
def test_minimise_without_a_tray(desktop, launch, session):
    assert '"SystemTray"' not in desktop.x("xwininfo", "-root", "-tree"), "icewm still shows a notification area"
    program = launch(desktop)
    main = program.main_window()
    place = desktop.geometry(main.id)

    def wm_state():
        return " ".join(desktop.x("xprop", "-id", str(main.id), "WM_STATE").split())

    def iconic():
        return "window state: Iconic" in wm_state()

    def on_taskbar():
        listed = {int(v, 16) for v in re.findall(r"0x[0-9a-f]+", desktop.x("xprop", "-root", "_NET_CLIENT_LIST"))}
        return main.id in listed and "_NET_WM_STATE_SKIP_TASKBAR" not in desktop.net_wm(main, "_NET_WM_STATE")

    def other_windows():
        return [x for x in desktop.x("xdotool", "search", "--onlyvisible", "--classname", "^mysletka$").split()
                if int(x) != main.id]

    for how in ("caption", "window manager"):
        if how == "caption":
            desktop.click(*window_point(main, MINIMISE))
        else:
            desktop.x("xdotool", "windowminimize", str(main.id), check=True)
        assert wait_for(iconic, 10), f"minimise from the {how}: the window is not minimised ({wm_state()})"
        assert wait_for(on_taskbar, 5), f"minimise from the {how}: no taskbar entry to get the window back"
        assert not other_windows(), f"minimise from the {how}: a window other than the main one shows"
        desktop.screenshot(session.path(f"minimised-{how.replace(' ', '-')}.png"))

        desktop.x("xdotool", "windowactivate", "--sync", str(main.id))
        assert wait_for(lambda: desktop.mapped(main), 10), f"minimise from the {how}: the window did not come back"
        assert not iconic(), f"minimise from the {how}: the window came back iconic"
        assert desktop.geometry(main.id) == place, \
            f"minimise from the {how}: back at {desktop.geometry(main.id)}, was {place}"
    program.check_output()
