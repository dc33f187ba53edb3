"""The program as a native Wayland client, on sway's headless backend.
Controls are pressed over AT-SPI; drags come from a virtual pointer.
 1. No notification area: the main window shows under its desktop id; the
    about window is a lime ellipse on a see-through window, takes the mouse
    inside the ellipse only and is dragged by its background; the find box
    and both choosers open and close; a minimise asks the compositor to
    minimise and loses no window; SIGTERM ends the program with status 0.
 2. With a stand-in D-Bus notification host: a minimise hides the window into
    one registered item; the host's secondary activation and context menu
    change nothing; its activation brings the window back; SIGTERM ends the
    program with status 0 and the item goes with it."""

import pytest

import ellipse_check
from harness import images, trace
from harness.atspi import Atspi
from harness.layout import ABOUT_SIZE, MAIN_SIZE
from harness.program import APP_ID, TITLE, TITLE_RE
from harness.sni import StandInHost
from harness.wait import wait_for

ABOUT_RE = "^О программе$"
SWAY = [pytest.param("sway", id="sway")]
A11Y = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}


def ready_pointer(desktop):
    # One virtual pointer for the whole test, there before the program
    # starts; parked in a corner, since sway draws it into the screenshots
    # once it moves.
    desktop.require("pointer")
    desktop.start_pointer()
    desktop.point("move", desktop.logical[0] - 1, desktop.logical[1] - 1)


def place(desktop, title_re):
    window = desktop.window(title_re)
    return (window.x, window.y) if window else None


@pytest.mark.parametrize("desktop", SWAY, indirect=True)
def test_without_a_notification_area(desktop, launch, session):
    ready_pointer(desktop)
    # The protocol trace shows what the program asks of the compositor.
    program = launch(desktop, env=dict(A11Y, WAYLAND_DEBUG="client"))
    main = program.main_window()
    log = program.log_path
    at = trace.joiner(log)
    atspi = Atspi(program)
    assert (main.width, main.height) == MAIN_SIZE, f"the main window is {main.width}x{main.height}"
    assert main.app_id == APP_ID, f"the main window's app id is {main.app_id}"
    atspi.window(TITLE)
    beneath = session.path("main.png")
    desktop.screenshot(beneath)
    # Page 1 shows its lime text in the view.
    assert images.colour_count(beneath, main.x + 4, main.y + 23, 390, 241, "#00FF00", "40%") > 2000, \
        "no page text in the main window (main.png)"

    def move_requests():
        return trace.count(log, rf"xdg_toplevel{at}\d*\.move\(")

    def drag(x, y, dx, dy, wait=5):
        """Press at x,y; once the program has asked sway for the system move
        (or after wait seconds when it does not), move by dx,dy in steps and
        release. Whether it asked for the move."""
        before = move_requests()
        desktop.point("move", x, y, "down")
        asked = bool(wait_for(lambda: move_requests() > before, wait))
        steps = []
        for i in range(1, 7):
            steps += ["move", x + dx * i // 6, y + dy * i // 6]
        desktop.point(*steps, "up")
        return asked

    # The about window: lime inside its ellipse, what lies beneath outside it.
    atspi.press(f"{TITLE}/О программе")
    atspi.window("О программе")
    about = wait_for(lambda: desktop.window(ABOUT_RE), 10)
    assert about, "the about button showed no about window"
    assert (about.width, about.height) == ABOUT_SIZE, f"the about window is {about.width}x{about.height}"
    ax, ay = about.x, about.y
    shot = session.path("about.png")

    def about_looks_right():
        desktop.screenshot(shot)
        return ellipse_check.check(beneath, shot, ax, ay, 1)
    # Once it has been drawn.
    looks = wait_for(lambda: about_looks_right()[0], 5) or about_looks_right()
    assert looks is True, f"the about window's shape (about.png over main.png): {looks[1]}"
    # Its background, left of the texts.
    assert images.colour_count(shot, ax + 146, ay + 180, 8, 8, "#00FF00") == 64, \
        "the about window's background is not lime"

    # A press inside the rectangle but outside the ellipse does not reach the
    # about window, as its input region is the ellipse. Where it goes is
    # sway's: sway 1.7 gives it to no window; sway 1.10, as X11 desktops do,
    # to the window beneath, here the main window, which takes the focus and
    # comes to the front (over the whole ellipse, since sway keeps no child
    # window above its parent), until the about button brings the about
    # window back. The trace tells which: after the press, the pointer's
    # events and the window each came in.
    def heard():
        return trace.pointer_events(log, start, at)

    def press_or_enter_heard():
        return any(e == "button" or (e, w) == ("enter", "О программе") for e, w in heard())
    start = trace.line_count(log)
    desktop.point("move", ax + 140, ay + 125, "click", "move", ax + 145, ay + 180)
    assert wait_for(press_or_enter_heard, 5), \
        f"neither the press nor the pointer's entering the ellipse was heard of: {heard()}"
    events = heard()
    assert ("button", "О программе") not in events, "a press outside the ellipse reached the about window"
    buttons = [w for e, w in events if e == "button"]
    if buttons:
        assert buttons[0] == TITLE, \
            f"a press outside the ellipse reached another window than the main one beneath: {events}"
        assert wait_for(lambda: desktop.focused() and desktop.focused().title == TITLE, 5), \
            "the main window, pressed through the about window, is not focused"
        print(f"sway {desktop.version} gives a press outside the ellipse to the main window beneath")
        assert desktop.window(ABOUT_RE), "the press beneath closed the about window"
        atspi.press(f"{TITLE}/О программе")
        assert wait_for(lambda: desktop.focused() and desktop.focused().title == "О программе", 5), \
            "the about button did not bring the about window back to the front"
        start = trace.line_count(log)
        desktop.point("move", ax + 20, ay + 20, "move", ax + 145, ay + 180)
        assert wait_for(lambda: ("enter", "О программе") in heard(), 5), \
            f"the pointer's entering the ellipse was not heard of: {heard()}"
    else:
        print(f"sway {desktop.version} gives a press outside the ellipse to no window")
    assert place(desktop, ABOUT_RE) == (ax, ay), "a press outside the ellipse moved it"

    # Dragged by its background (the system move); not by a label.
    assert drag(ax + 145, ay + 180, 40, 60), "a press on the about window's background asked for no move"
    assert wait_for(lambda: place(desktop, ABOUT_RE) == (ax + 40, ay + 60), 5), \
        f"dragging the background moved the about window from {ax},{ay} to {place(desktop, ABOUT_RE)}"
    ax, ay = place(desktop, ABOUT_RE)
    assert not drag(ax + 152 + 4 + 20, ay + 152 + 23 + 6, -60, -40, 1), "a press on a label asked for a move"
    assert place(desktop, ABOUT_RE) == (ax, ay), \
        f"a drag from a label moved the about window to {place(desktop, ABOUT_RE)}"
    desktop.screenshot(session.path("about_dragged.png"))

    # Its X hides it.
    atspi.press("О программе/Закрыть")
    atspi.gone("О программе")
    assert wait_for(lambda: desktop.window(ABOUT_RE) is None, 5), "the about window still shows after its X"

    # The find box and both choosers open and close.
    for button, title, cancel in (("Поиск текста", "Найти", "Отмена"), ("Выбрать шрифт для текста", "Шрифт", "Отмена"),
                                  ("Цвет фона", "Select Color|Выбор цвета", "Cancel|Отмена")):
        atspi.press(f"{TITLE}/{button}")
        atspi.window(title)
        assert wait_for(lambda: desktop.window(f"^({title})$"), 5), f"'{title}' is not on the screen"
        atspi.press(f"{title}/{cancel}")
        atspi.gone(title)

    # The caption strip moves the main window (the system move).
    mx, my = place(desktop, TITLE_RE)
    assert drag(mx + 100, my + 12, -50, -40), "a press on the caption asked for no move"
    assert wait_for(lambda: place(desktop, TITLE_RE) == (mx - 50, my - 40), 5), \
        f"dragging the caption moved the main window from {mx},{my} to {place(desktop, TITLE_RE)}"

    # Minimise without a notification area: the compositor is asked to
    # minimise the window (sway keeps it on the screen: it has no minimised
    # state), and the window is not hidden away.
    minimise = rf"xdg_toplevel{at}\d*\.set_minimized\(\)"
    assert trace.count(log, "set_minimized") == 0, "minimised before the minimise button"
    atspi.press(f"{TITLE}/Свернуть")
    assert wait_for(lambda: trace.count(log, minimise), 5), \
        "the minimise button did not ask the compositor to minimise the window"
    # A question over AT-SPI, answered after the press: the program still shows it.
    atspi.window(TITLE)
    assert desktop.window(TITLE_RE), "the minimise without a notification area hid the window"

    assert program.terminate() == 0, "SIGTERM did not end the program with status 0"
    program.check_output()


@pytest.mark.parametrize("desktop", SWAY, indirect=True)
def test_with_a_stand_in_notification_host(desktop, launch, session):
    host = StandInHost(session)
    program = launch(desktop, env=A11Y)
    main = program.main_window()
    atspi = Atspi(program)
    assert host.registered() == 0, "an item registered before any minimise"

    def hidden_in_tray():
        return desktop.window(TITLE_RE) is None and len(host.items()) == 1
    atspi.press(f"{TITLE}/Свернуть")
    assert wait_for(hidden_in_tray, 10), f"the minimise did not hide the window into one item: {host.items()}"
    assert host.registered() == 1, f"{host.registered()} items registered by one minimise"

    # The host's secondary activation and context menu change nothing. Each
    # call returns once the program has handled it; a property read after
    # it, answered in order, shows everything before it has been handled.
    for method in ("SecondaryActivate", "ContextMenu"):
        host.call(method)
        host.ping()
        assert hidden_in_tray(), f"{method} on the item changed something: {host.items()}"
        assert program.alive(), f"{method} on the item ended the program"

    host.call("Activate")
    back = wait_for(lambda: desktop.window(TITLE_RE), 10)
    assert back, "Activate on the item did not bring the window back"
    # sway places a window anew when it maps it: here, as before, in the middle.
    assert (back.x, back.y, back.width, back.height) == (main.x, main.y, main.width, main.height), \
        f"back at {back}, was {main}"
    assert wait_for(lambda: host.unregistered() == 1, 5), "the item stayed after the window came back"

    # Minimised again, then ended: the item goes with the program.
    atspi.press(f"{TITLE}/Свернуть")
    assert wait_for(hidden_in_tray, 10), "the second minimise did not reach the notification area"
    assert host.registered() == 2, f"{host.registered()} registrations after two minimises"
    assert program.terminate() == 0, "SIGTERM did not end the program with status 0"
    assert wait_for(lambda: host.unregistered() == 2, 5), f"the item stayed after the program ended: {host.lines()}"
    assert host.items() == [], f"the host still lists {host.items()}"
    program.check_output()


