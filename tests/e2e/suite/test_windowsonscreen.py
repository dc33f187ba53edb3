"""Every window of the program lies in the desktop's work area, frame and
title bar included, on 1024x768 and 1280x800 screens at 100 %, 150 % and
200 %: the main window, the find box, the not-found question, the font
chooser, the colour chooser (at 200 % larger than the screen: its contents
scroll, its OK and Cancel stay in sight) and the about window's ellipse.
Screenshots of each in the test's folder with E2E_KEEP=1."""
import pytest

from harness.layout import ABOUT, ABOUT_ELLIPSE, COLOUR, FONT, SEARCH, client_point, px
from harness.program import TITLE_RE
from harness.wait import wait_for

RUNS = [pytest.param({"name": "icewm", "screen": screen, "scale": scale}, id=f"icewm-{screen[0]}x{screen[1]}-{scale}")
        for screen in ((1024, 768), (1280, 800)) for scale in (1, 1.5, 2)]
COLOUR_CHOOSER = "^(Выбор цвета|Select Color)$"


@pytest.mark.parametrize("desktop", RUNS, indirect=True)
def test_every_window_in_the_work_area(desktop, launch, session):
    scale = desktop.scale
    run = f"{desktop.screen[0]}x{desktop.screen[1]} at {scale}"
    area = desktop.work_area()
    ax, ay, aw, ah = area

    def inside(what, x, y, w, h):
        return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah

    def window_inside(what, title_re, shot):
        window = wait_for(lambda: desktop.window(title_re), 10)
        assert window, f"{run}: no {what}"
        if what != "main window":
            assert wait_for(lambda: desktop.frame_extents(window), 5), f"{run}: icewm did not frame the {what}"
        # Placed again once framed: the frame it settles in.
        if not wait_for(lambda: inside(what, *desktop.frame(window)), 5):
            x, y, w, h = desktop.frame(window)
            pytest.fail(f"{run}: {what} at {x},{y} {w}x{h} leaves the work area {ax},{ay} {aw}x{ah}")
        desktop.screenshot(session.path(shot))
        print(f"{run}: the {what} at {desktop.frame(window)}")
        return window

    def gone(title_re, what):
        assert wait_for(lambda: desktop.window(title_re) is None, 10), f"{run}: {what} stayed"

    program = launch(desktop, env={"QT_SCALE_FACTOR": str(scale)})
    main = window_inside("main window", TITLE_RE, "main.png")

    # The colour chooser first: the first window icewm frames, placed again
    # once its frame is known.
    desktop.click(*client_point(main, COLOUR, scale))
    window_inside("colour chooser", COLOUR_CHOOSER, "colour.png")
    desktop.key("Escape")
    gone(COLOUR_CHOOSER, "the colour chooser")

    desktop.click(*client_point(main, FONT, scale))
    window_inside("font chooser", "^Шрифт$", "font.png")
    desktop.key("Escape")
    gone("^Шрифт$", "the font chooser")

    # The find box, and the question for a word that is not there.
    desktop.click(*client_point(main, SEARCH, scale))
    window_inside("find box", "^Найти$", "find.png")
    desktop.type_text("щъщъ")
    desktop.key("Return")
    window_inside("not-found question", "^Confirm$", "confirm.png")
    desktop.key("alt+n")
    gone("^Confirm$", "the question")
    gone("^Найти$", "the find box")

    # The about window shows only its ellipse.
    desktop.click(*client_point(main, ABOUT, scale))
    about = wait_for(lambda: desktop.window("^О программе$"), 10)
    assert about, f"{run}: no about window"
    ex, ey, ew, eh = ABOUT_ELLIPSE
    x, y, w, h = about.x + px(ex, scale), about.y + px(ey, scale), px(ew, scale), px(eh, scale)
    assert inside("ellipse", x, y, w, h), \
        f"{run}: the about window's ellipse at {x},{y} {w}x{h} leaves the work area {ax},{ay} {aw}x{ah}"
    desktop.screenshot(session.path("about.png"))
    program.check_output()
