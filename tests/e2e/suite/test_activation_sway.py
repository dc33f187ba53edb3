"""A second start on sway brings the running program forward with the token
its launcher obtained, and with nothing else. The launcher is a GTK window
(token_launcher.py) that asks sway for a token with the serial of a key press
made with wtype, as a launcher does on the reader's key press:
 - covered by the launcher, the reader is focused by a start that carries the
   token as XDG_ACTIVATION_TOKEN, and as DESKTOP_STARTUP_ID (GLib's way), and
   by org.freedesktop.Application.Activate with either key;
 - a made-up token, or none, leaves the focus where it is, and the program
   runs on with its one window;
 - hidden in the (stand-in) notification area, it comes back focused, by a
   second start and by a click on its icon that hands it a token;
 - the not-found question goes to the tray with it, still open, and comes
   back over the other windows with the keyboard, answering Esc with Cancel.
sway focuses a window on a valid activation (the driver's configuration),
and the reader's windows on nothing else (below)."""
import re
import subprocess
import time

import pytest

from drivers import require_tools
from harness.atspi import Atspi
from harness.program import APP_ID, TITLE, TITLE_RE, programs_on, start_again
from harness.sni import StandInHost
from harness.wait import wait_for

# The reader's windows take no focus when they show, only on an activation,
# as on desktops that keep new windows from taking the focus: a window back
# from the tray is focused by its token alone, and only if the token goes out
# after the window's first frame (sway ignores it for a surface not yet
# mapped, yet uses it up).
SWAY = [pytest.param({"name": "sway", "config": ['no_focus [app_id="^org\\.example\\.Mysletka$"]']}, id="sway")]


@pytest.mark.parametrize("desktop", SWAY, indirect=True)
def test_second_start_brings_the_reader_forward(desktop, launch, session, binary):
    require_tools("wtype", "gdbus")
    desktop.start_keyboard()
    # The stand-in notification host, there before the program picks its kind of tray.
    host = StandInHost(session)
    program = launch(desktop, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "WAYLAND_DEBUG": "client"})
    main = program.main_window()
    atspi = Atspi(program)
    desktop.start_launcher()

    def focused_is(title_re):
        window = desktop.focused()
        return bool(window and re.search(title_re, window.title))

    def focus_name():
        window = desktop.focused()
        return window.title if window else "nothing"

    def gone(title_re):
        return desktop.window(title_re) is None

    def one_program():
        assert programs_on(dict(session.env, **desktop.env())) == [program.pid], \
            f"programs now: {programs_on(dict(session.env, **desktop.env()))}"

    def sent(token):
        # The tokens the program has sent to the compositor (the trace;
        # libwayland 1.23 names an object iface#N, 1.21 iface@N).
        return token in re.findall(r'xdg_activation_v1[@#]\d*\.activate\("([^"]*)"', program.output())

    def fresh_token():
        token = desktop.launcher_token()
        assert token, "sway gave the launcher no token"
        return token

    assert wait_for(lambda: focused_is("^launcher$"), 5), f"the launcher is not focused: {focus_name()}"
    # The launcher lies over the reader (both float in the middle of the screen).
    launcher = desktop.window("^launcher$")
    assert launcher.x < main.x + main.width and main.x < launcher.x + launcher.width and \
        launcher.y < main.y + main.height and main.y < launcher.y + launcher.height, \
        "the launcher does not cover the reader"

    # Covered: each launch variable carries the token.
    for variable in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"):
        token = fresh_token()
        start_again(session, desktop, binary, **{variable: token})
        assert wait_for(lambda: focused_is(TITLE_RE), 5), f"a start with {variable} left the focus on {focus_name()}"
        assert sent(token), f"the program did not send the token of {variable}"
        one_program()

    # As a launcher asks it itself, over org.freedesktop.Application: the
    # keys of the platform data spelt here as launchers spell them.
    for key in ("activation-token", "desktop-startup-id"):
        token = fresh_token()
        result = subprocess.run(["gdbus", "call", "--session", "--dest", APP_ID, "--object-path",
                                 "/" + APP_ID.replace(".", "/"), "--method", "org.freedesktop.Application.Activate",
                                 f"{{'{key}': <'{token}'>}}"], env=session.env, capture_output=True, text=True)
        assert result.returncode == 0, f"Activate with {key} failed: {result.stderr.strip()}"
        assert wait_for(lambda: focused_is(TITLE_RE), 5), f"Activate with {key} left the focus on {focus_name()}"
        assert sent(token), f"the program did not send the token given as {key}"
        one_program()

    # A made-up token, or none: the focus stays with the launcher.
    for variables in ({"XDG_ACTIVATION_TOKEN": "made-up-token"}, {"DESKTOP_STARTUP_ID": "made-up-id"}, {}):
        fresh_token()
        start_again(session, desktop, binary, **variables)
        # (what does not happen has no condition to wait on: a second is
        # more than a start with a token takes to bring the window forward)
        time.sleep(1)
        described = " ".join(f"{k}={v}" for k, v in variables.items()) or "no token"
        assert focused_is("^launcher$"), f"a start with '{described}' moved the focus to {focus_name()}"
        assert program.alive(), f"a start with '{described}' ended the program"
        one_program()
    assert sent("made-up-token"), "the made-up token was not even tried"

    # From the notification area: hidden into the stand-in host, back and focused.
    atspi.press(f"{TITLE}/Свернуть")
    assert wait_for(lambda: gone(TITLE_RE), 10), "the minimise did not hide the window into the host"
    token = fresh_token()
    start_again(session, desktop, binary, XDG_ACTIVATION_TOKEN=token)
    assert wait_for(lambda: desktop.window(TITLE_RE), 10), "the second start did not bring the window back from the tray"
    assert wait_for(lambda: focused_is(TITLE_RE), 5), f"back from the tray but the focus is on {focus_name()}"
    assert sent(token), "the token was not sent for the window back from the tray"
    one_program()

    # A click on the icon: the host hands the program a token for the click,
    # then activates the item (Plasma's way; Qt keeps the token for the next
    # activation).
    atspi.press(f"{TITLE}/Свернуть")
    assert wait_for(lambda: gone(TITLE_RE), 10), "the minimise did not hide the window into the host"
    token = fresh_token()
    host.call("Activate", token)
    assert wait_for(lambda: desktop.window(TITLE_RE), 10), "a click on the icon did not bring the window back"
    assert wait_for(lambda: focused_is(TITLE_RE), 5), f"back after a click on the icon but the focus is on {focus_name()}"
    assert sent(token), "the host's token was not sent for the window back from the tray"
    one_program()

    # The not-found question to the tray and back: the caption's minimise,
    # pressed over AT-SPI (as a screen reader may, while the question keeps
    # the pointer from it), takes the question along; the host's token for
    # the click on the icon gives it the keyboard, over the find box and the
    # main window. Esc answers it: Cancel, which closes the find box.
    atspi.press(f"{TITLE}/Поиск текста")
    atspi.window("Найти")
    desktop.focus("^Найти$")
    assert wait_for(lambda: focused_is("^Найти$"), 5), "the find box did not get the focus"
    desktop.type_text("zqxw")
    atspi.press("Найти/Найти далее")
    assert wait_for(lambda: desktop.window("^Confirm$"), 10), "no question after a miss"
    atspi.press(f"{TITLE}/Свернуть")
    assert wait_for(lambda: gone(TITLE_RE), 10), "the minimise did not hide the window into the host"
    assert wait_for(lambda: gone("^Confirm$"), 5), "the question stayed on the screen with the window in the tray"
    assert wait_for(lambda: gone("^Найти$"), 5), "the find box stayed on the screen with the window in the tray"
    token = fresh_token()
    host.call("Activate", token)
    assert wait_for(lambda: desktop.window(TITLE_RE), 10), "a click on the icon did not bring the window back"
    assert wait_for(lambda: desktop.window("^Confirm$"), 10), "the question did not come back with the window"
    assert desktop.window("^Найти$"), "the find box did not come back with the window"
    assert wait_for(lambda: focused_is("^Confirm$"), 5), \
        f"the question back from the tray does not have the keyboard: {focus_name()}"
    assert sent(token), "the host's token was not sent for the question"
    desktop.key("Escape")
    assert wait_for(lambda: gone("^Confirm$"), 10), "Esc left the question open"
    assert wait_for(lambda: gone("^Найти$"), 10), "Esc to the question left the find box open"
    assert program.alive(), "the program ended with the question"
    one_program()

    assert program.terminate() == 0, "SIGTERM did not end the program with status 0"
    # Nothing but the protocol trace: no warning from Qt.
    program.check_output()
