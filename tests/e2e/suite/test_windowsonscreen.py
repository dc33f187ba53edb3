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


# On Wayland the compositor places every window and tells the program nothing
# of where: at scale 2 each window must be no larger than the output, and so
# lie inside it as the desktop places it. Controls are pressed over AT-SPI.
WAYLAND_RUNS = [
    pytest.param({"name": "sway", "scale": 2}, (512, 384), id="sway-2"),
    pytest.param({"name": "gnome"}, (1024, 768), id="gnome"),
    pytest.param({"name": "kwin"}, (1024, 768), id="kwin"),
]
DIALOGS = [("Поиск текста", "Найти", "Отмена", "find box"),
           ("Выбрать шрифт для текста", "Шрифт", "Отмена", "font chooser"),
           ("Цвет фона", "Выбор цвета|Select Color", "Отмена|Cancel", "colour chooser")]


@pytest.mark.parametrize("desktop, logical", WAYLAND_RUNS, indirect=["desktop"])
def test_every_window_inside_the_output(desktop, logical, launch, session):
    from harness.atspi import Atspi
    from harness.program import TITLE

    area = desktop.work_area()
    assert area[2:] == logical, f"the output is {area[2]}x{area[3]} logical pixels"

    def window_inside(what, title_re, shot):
        # (listed a moment before its first frame gives it a size)
        def sized():
            window = desktop.window(title_re)
            return window if window and window.width and window.height else None
        window = wait_for(sized, 10)
        assert window, f"no {what} on the screen"
        desktop.screenshot(session.path(shot))
        x, y, w, h = desktop.frame(window)
        print(f"the {what} at {x},{y} {w}x{h}")
        assert x >= area[0] and y >= area[1] and x + w <= area[0] + area[2] and y + h <= area[1] + area[3], \
            f"the {what} at {x},{y} {w}x{h} leaves the {area[2]}x{area[3]} output ({shot})"
        return window

    program = launch(desktop, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    program.main_window()
    window_inside("main window", TITLE_RE, "main.png")
    atspi = Atspi(program)
    for button, title, cancel, what in DIALOGS:
        atspi.press(f"{TITLE}/{button}")
        atspi.window(title)
        window = window_inside(what, f"^({title})$", what.replace(" ", "_") + ".png")
        # Its buttons are in sight, inside the window as the desktop shows it
        # (a desktop may cut a window larger than the output to its size).
        bx, by, bw, bh = atspi.button_extents(f"{title}/{cancel}")
        assert bx >= 0 and by >= 0 and bx + bw <= window.width and by + bh <= window.height, \
            f"the {what}'s {cancel} at {bx},{by} {bw}x{bh} lies outside its {window.width}x{window.height} window"
        # and there to press: Cancel closes it.
        atspi.press(f"{title}/{cancel}")
        atspi.gone(title)

    # The about window may be wider than the output, but only its ellipse shows.
    atspi.press(f"{TITLE}/О программе")
    about = wait_for(lambda: desktop.window("^О программе$"), 10)
    assert about, "no about window listed as 'О программе'"
    desktop.screenshot(session.path("about.png"))
    ex, ey, ew, eh = ABOUT_ELLIPSE
    print(f"the about window at {about.x},{about.y} {about.width}x{about.height}")
    assert about.x + ex >= area[0] and about.y + ey >= area[1] and about.x + ex + ew <= area[0] + area[2] \
        and about.y + ey + eh <= area[1] + area[3], "the about window's ellipse leaves the output (about.png)"

    assert program.terminate() == 0, "the program did not end with status 0 on SIGTERM"
    program.check_output()
