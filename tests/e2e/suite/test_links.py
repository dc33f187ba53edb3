"""The about window's links on icewm, in a session whose programs the test
decides (the program's PATH and XDG folders are its own). With nothing that
opens a link's kind, a click tells the reader so, in a box of the program's
with the address, and nothing is printed; once a mail program is registered
(a desktop entry for x-scheme-handler/mailto), the e-mail link goes to
xdg-open while the web link still finds no browser; with a browser
registered too, the web link goes as well."""
import os

from harness.layout import ABOUT, CLIENT, client_point
from harness.wait import wait_for

EMAIL = os.environ.get("MYSLETKA_AUTHOR_EMAIL", "")
WEB = os.environ.get("MYSLETKA_AUTHOR_WEB", "")
# The links in GroupBox2 (client 208,222): the e-mail at (8,11), the web at (8,24).
MAIL, LINK_WEB = 11, 24


def entry(name, mime_types):
    return f"[Desktop Entry]\nType=Application\nName={name}\nExec={name} %u\nMimeType={mime_types}\n"


def test_links(desktop, launch, session):
    assert EMAIL and WEB, "CTest passes the author's addresses (MYSLETKA_AUTHOR_EMAIL, MYSLETKA_AUTHOR_WEB)"
    bin_dir, xdg, launched = session.path("bin"), session.path("xdg"), session.path("launched")
    for d in (bin_dir, f"{xdg}/config", f"{xdg}/system", f"{xdg}/data/applications"):
        os.makedirs(d)
    env = dict(PATH=bin_dir, XDG_CONFIG_HOME=f"{xdg}/config", XDG_CONFIG_DIRS=f"{xdg}/system",
               XDG_DATA_HOME=f"{xdg}/home", XDG_DATA_DIRS=f"{xdg}/data")
    # Without what would choose a browser past xdg-open.
    for name in ("XDG_CURRENT_DESKTOP", "BROWSER", "DEFAULT_BROWSER"):
        session.env.pop(name, None)
    program = launch(desktop, env=env)
    main = program.main_window()

    desktop.click(*client_point(main, ABOUT))
    about = wait_for(lambda: desktop.window("^О программе$"), 10)
    assert about, "the about window did not open"

    def click_link(dy):
        desktop.click(about.x + CLIENT[0] + 208 + 8 + 20, about.y + CLIENT[1] + 222 + dy + 6)

    def launched_now():
        return open(launched).read() if os.path.exists(launched) else ""

    def notice_box():
        return desktop.window("^Mysletka$")

    def expect_notice(what, shot):
        box = wait_for(notice_box, 10)
        assert box, f"no box for the {what} link with nothing to open it"
        fx, fy, fw, fh = desktop.frame(box)
        wx, wy, ww, wh = desktop.work_area()
        assert fx >= wx and fy >= wy and fx + fw <= wx + ww and fy + fh <= wy + wh, \
            f"the {what} link's box at {fx},{fy} {fw}x{fh} leaves the work area"
        desktop.screenshot(session.path(shot))
        try:
            desktop.key("Return", window=box)
        except AssertionError:  # (gone already)
            pass
        assert wait_for(lambda: notice_box() is None, 10), f"Enter did not close the {what} link's box"
        assert not launched_now(), f"the {what} link was handed on: {launched_now()}"

    # Nothing at all: no xdg-open, no browser.
    click_link(MAIL)
    expect_notice("e-mail", "notice_mail.png")
    click_link(LINK_WEB)
    expect_notice("web", "notice_web.png")

    # A mail program, and xdg-open to hand links to it (a stand-in that
    # writes down what it is asked to open).
    with open(f"{bin_dir}/xdg-open", "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >>"{launched}"\n')
    for name in ("mailer", "browser"):
        with open(f"{bin_dir}/{name}", "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
    for name in ("xdg-open", "mailer", "browser"):
        os.chmod(f"{bin_dir}/{name}", 0o755)
    with open(f"{xdg}/data/applications/mailer.desktop", "w") as f:
        f.write(entry("mailer", "x-scheme-handler/mailto;"))
    click_link(LINK_WEB)
    expect_notice("web", "notice_web_mailer.png")
    click_link(MAIL)
    assert wait_for(lambda: f"mailto:{EMAIL}" in launched_now().splitlines(), 10), \
        f"the e-mail link did not reach xdg-open: '{launched_now()}'"
    assert notice_box() is None, "a box for the e-mail link with a mail program registered"

    # And a browser.
    with open(f"{xdg}/data/applications/browser.desktop", "w") as f:
        f.write(entry("browser", "x-scheme-handler/http;x-scheme-handler/https;"))
    click_link(LINK_WEB)
    assert wait_for(lambda: f"http://{WEB}" in launched_now().splitlines(), 10), \
        f"the web link did not reach xdg-open: '{launched_now()}'"
    assert notice_box() is None, "a box for the web link with a browser registered"
    assert len(launched_now().splitlines()) == 2, f"xdg-open was asked: {launched_now()}"
    program.check_output()
