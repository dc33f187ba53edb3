"""A small logical screen: a 1280x800 screen at 200 % is 640x400 for the
program, smaller than the main window at its design place. The main window
and the about window's ellipse open wholly inside icewm's work area, moved no
further than needed. And at 150 % and 200 %, sizes the build made no bitmaps
for, nothing is printed: not at start, not on the way to the tray."""
import pytest

from harness.layout import ABOUT, ABOUT_ELLIPSE, MINIMISE, client_point, px, window_point
from harness.wait import wait_for


def inside(area, x, y, w, h):
    # A pixel of rounding allowed: the area's logical size may be a half pixel.
    ax, ay, aw, ah = area
    return x >= ax - 1 and y >= ay - 1 and x + w <= ax + aw + 1 and y + h <= ay + ah + 1


def near(a, b):
    return abs(a - b) <= 2


def to_tray(desktop, program, main, scale, where):
    desktop.click(*window_point(main, MINIMISE, scale))
    assert wait_for(lambda: not desktop.mapped(main), 10), f"the minimise button did not hide the window{where}"
    assert wait_for(desktop.tray_items, 10), f"no tray icon{where}"
    program.check_output()


@pytest.mark.parametrize("desktop", [{"name": "icewm", "screen": (1280, 800)}], indirect=True, ids=["icewm"])
def test_small_screen(desktop, launch, session):
    area = desktop.work_area()

    program = launch(desktop, env={"QT_SCALE_FACTOR": "2"})
    main = program.main_window()
    print(f"work area {area}; main window at {main.x},{main.y} {main.width}x{main.height}")
    assert (main.width, main.height) == (834, 692), f"main window {main.width}x{main.height} at 200 %, expected 834x692"
    assert inside(area, main.x, main.y, main.width, main.height), \
        f"the main window at {main.x},{main.y} {main.width}x{main.height} leaves the work area {area}"
    # The least move from the design place (474,276): to the right and bottom edges.
    expected = (area[0] + area[2] - main.width, area[1] + area[3] - main.height)
    assert near(main.x, expected[0]) and near(main.y, expected[1]), \
        f"the main window at {main.x},{main.y}, expected {expected[0]},{expected[1]}"
    desktop.screenshot(session.path("main-200.png"))

    desktop.click(*client_point(main, ABOUT, 2))
    about = wait_for(lambda: desktop.window("^О программе$"), 10)
    assert about, "the about window did not open"
    ex, ey, ew, eh = ABOUT_ELLIPSE
    assert inside(area, about.x + px(ex, 2), about.y + px(ey, 2), px(ew, 2), px(eh, 2)), \
        f"the about window's ellipse at {about.x + px(ex, 2)},{about.y + px(ey, 2)} leaves the work area {area}"
    desktop.screenshot(session.path("about-200.png"))

    to_tray(desktop, program, main, 2, "")
    assert program.terminate() == 0

    program = launch(desktop, env={"QT_SCALE_FACTOR": "1.5"})
    main = program.main_window()
    assert inside(area, main.x, main.y, main.width, main.height), \
        f"the main window at {main.x},{main.y} {main.width}x{main.height} leaves the work area at 150 %"
    to_tray(desktop, program, main, 1.5, " at 150 %")
