"""Nothing written, nothing read, nothing started: the real program under
strace with a read-only home that holds only what another Qt program left
there (the colour chooser's custom colours), driven through a page switch, a
search, both choosers (a custom colour added, both accepted), the about
window and both contact links. It may open files for writing only in the
places Qt itself needs, may read no file of its own from the source or build
tree or any file from the home, and may start no process but the link
handler, and that only when a link is clicked."""
import glob
import os
import re
import subprocess

import pytest

from drivers import require_tools
from harness.layout import ABOUT, COLOUR, EXIT, FONT, NEXT_PAGE, SEARCH, TAB_APHORISMS, TAB_LAWS, client_point
from harness.wait import wait_for

WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")
CHANGES = {"mkdir", "mkdirat", "unlink", "unlinkat", "rmdir", "rename", "renameat", "renameat2", "link", "linkat",
           "symlink", "symlinkat", "chmod", "fchmodat", "chown", "lchown", "fchownat", "truncate", "creat", "utime",
           "utimes", "utimensat", "mknod", "mknodat"}
LINE = re.compile(r"^(\w+)\((.*)\) += (.*)$")


def home_state(home):
    listing = subprocess.run(["find", ".", "-printf", "%p %s %T@ %m\n"], cwd=home, capture_output=True,
                             text=True, check=True).stdout
    with open(os.path.join(home, ".config", "QtProject.conf")) as f:
        return "".join(sorted(listing.splitlines(True))) + f.read()


def trace_problems(trace, binary, handler, source, home, runtime, build, tmp):
    """What the traced processes did that they may not; and what they wrote."""
    # The command is a front that starts the window program in the same
    # process, from the program's folder beside it (terminal/CMakeLists.txt).
    window = os.path.normpath(os.path.join(os.path.dirname(binary), "../libexec/mysletka/mysletka"))
    own = (binary, os.path.dirname(binary), window, os.path.dirname(window), os.path.realpath(window))
    calls = []  # (pid, syscall, argument text, result text), process by process
    for name in sorted(glob.glob(trace + ".*"), key=lambda f: int(f.rsplit(".", 1)[1])):
        pid = name.rsplit(".", 1)[1]
        for raw in open(name, encoding="utf-8", errors="replace"):
            m = LINE.match(raw.rstrip("\n"))
            if m:
                calls.append((pid, *m.groups()))
    # The link handler and everything it starts do what they like.
    handler_pids, parent = set(), {}
    for pid, name, args, result in calls:
        if name in ("clone", "clone3", "fork", "vfork") and result.split()[0].isdigit():
            parent[result.split()[0]] = pid
        if name == "execve" and args.startswith('"%s"' % handler) and result.startswith("0"):
            handler_pids.add(pid)

    def in_handler(pid):
        while pid:
            if pid in handler_pids:
                return True
            pid = parent.get(pid)
        return False

    # Qt creates XDG_RUNTIME_DIR when it is missing (its sandbox check before
    # opening a link); the link handler's start opens /dev/null for its output.
    allowed_write = ("/dev/null", runtime)
    problems, writes = [], set()
    for pid, name, args, result in calls:
        if in_handler(pid):
            continue
        path = re.search(r'"((?:[^"\\]|\\.)*)"', args)
        path = path.group(1) if path else ""
        ok = not result.startswith("-1")
        if name == "execve":
            if os.path.normpath(path) in (binary, window) and not parent.get(pid):
                continue
            if not path.endswith("/xdg-open"):
                problems.append(f"started {path}")
            continue
        if name in ("open", "openat", "creat") and (name == "creat" or WRITE_FLAGS.search(args)) or name in CHANGES:
            writes.add(path)
            if not path.startswith(allowed_write):
                problems.append(f"{name} for writing: {path} ({result})")
            continue
        if ok and path and path not in own and (
                path.startswith((source + "/", build + "/", home + "/"))
                or re.search(r"mysletka|мыслетка", path, re.I) and not path.startswith(tmp + "/")):
            problems.append(f"{name} of {path}")
    return problems, writes


def test_nothing_written_read_or_started(desktop, launch, session, binary):
    require_tools("strace")
    binary = os.path.realpath(binary)
    source = os.path.realpath(os.environ.get("MYSLETKA_SOURCE_DIR") or os.path.join(os.path.dirname(__file__),
                                                                                    "../../.."))
    # The build tree: the nearest folder above the binary with a CMake cache.
    build = os.path.dirname(binary)
    while build != "/" and not os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        build = os.path.dirname(build)
    if build == "/":
        build = os.path.dirname(binary)

    # The home: read-only (root ignores the mode; the trace below still
    # catches any write), with the XDG folders under it, only the
    # configuration created: it holds Qt's custom colours as another Qt
    # program leaves them.
    home = session.path("home-ro")
    os.makedirs(os.path.join(home, ".config"))
    conf = os.path.join(home, ".config", "QtProject.conf")
    with open(conf, "w") as f:
        f.write("[Qt]\ncustomColors\\0=4294901760\n")
    os.chmod(conf, 0o444)
    os.chmod(os.path.join(home, ".config"), 0o555)
    os.chmod(home, 0o555)
    before = home_state(home)

    # A stand-in link handler first in PATH: notes its arguments, opens nothing.
    links = session.path("links")
    os.makedirs(session.path("bin"))
    handler = session.path("bin", "xdg-open")
    with open(handler, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$*\" >>'{links}'\n")
    os.chmod(handler, 0o755)
    # And the desktop's record that it opens both kinds of link (the program
    # asks before it hands a link on), outside the home.
    os.makedirs(session.path("share", "applications"))
    with open(session.path("share", "applications", "links.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Links\nExec=xdg-open %u\n"
                "MimeType=x-scheme-handler/mailto;x-scheme-handler/http;\n")
    for name in ("BROWSER", "DEFAULT_BROWSER"):  # Qt would take these over xdg-open
        session.env.pop(name, None)
    env = {"HOME": home, "XDG_CONFIG_HOME": f"{home}/.config", "XDG_CACHE_HOME": f"{home}/.cache",
           "XDG_DATA_HOME": f"{home}/.local/share", "XDG_DATA_DIRS": session.path("share"),
           "PATH": session.path("bin") + ":" + os.environ["PATH"],
           # With no session bus address at all, libdbus (under Qt's tray and
           # theme checks) forks to start dbus-launch; a desktop session
           # always has an address. One that leads nowhere keeps the run on
           # the XEmbed tray without that.
           "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + session.path("no-session-bus")}
    trace = session.path("trace")
    # One file per process (-ff), so no call is split across lines. Started
    # from /, so its working folder is no reason to look into the build tree.
    program = launch(desktop, env=env, cwd="/",
                     command=["strace", "-ff", "-qq", "-s", "512", "-e", "trace=%file,%process", "-o", trace, binary])
    main = program.main_window()

    def client(point):
        desktop.click(*client_point(main, point))
        desktop.park_pointer()

    def shows(title_re, what):
        window = wait_for(lambda: desktop.window(title_re), 10)
        assert window, f"no {what}"
        return window

    def gone(title_re, what):
        assert wait_for(lambda: desktop.window(title_re) is None, 10), f"{what} stayed"

    # Page 2, the laws page, back to page 1.
    for point in (NEXT_PAGE, TAB_LAWS, TAB_APHORISMS):
        client(point)
    # A search that misses; No closes the find box.
    client(SEARCH)
    box = shows("^Найти$", "find box")
    desktop.key("ctrl+a", window=box)
    desktop.type_text("zqxw")
    desktop.key("Return", window=box)
    desktop.key("n", window=shows("^Confirm$", "confirmation after a miss"))
    gone("^(Confirm|Найти)$", "the boxes")

    # Both choosers: a custom colour added to the colour chooser, both accepted.
    client((FONT[0], FONT[1] + 1))
    desktop.key("Return", window=shows("^Шрифт$", "font chooser"))
    gone("^Шрифт$", "the font chooser")
    client(COLOUR)
    chooser = shows("^Выбор цвета$", "colour chooser")
    # Its "Add to Custom Colors", by its Russian mnemonic Alt+Д; the letter
    # bound to a spare key first, so that the program reads it from its keymap.
    desktop.bind_keysym("Cyrillic_de")
    desktop.key("alt+Cyrillic_de", window=chooser)
    desktop.key("Return", window=chooser)
    gone("^Выбор цвета$", "the colour chooser")

    # The about window; nothing has started a process so far.
    client(ABOUT)
    about = shows("^О программе$", "about window")
    assert not os.path.exists(links), "a link handler ran before any link was clicked"
    # The e-mail link, then the web link (labels in the contact group box), then its X.
    desktop.click(about.x + 4 + 216 + 20, about.y + 23 + 233 + 6)
    desktop.park_pointer()
    assert wait_for(lambda: os.path.exists(links) and os.path.getsize(links), 10), "the e-mail link started no handler"
    desktop.click(about.x + 4 + 216 + 20, about.y + 23 + 246 + 6)
    desktop.park_pointer()
    assert wait_for(lambda: len(open(links).read().splitlines()) >= 2, 10), "the web link started no handler"
    desktop.click(about.x + 4 + 336 + 11, about.y + 23 + 232 + 11)
    desktop.park_pointer()
    gone("^О программе$", "the about window")

    # Exit with the exit button.
    client(EXIT)
    status = program.wait_exit(20)
    assert status is not None, "the exit button did not end the program"
    assert status == 0, f"exit status {status}"
    program.check_output()

    # One argument each: the e-mail link, then the web link (the addresses
    # are build settings).
    handed = open(links).read().rstrip("\n")
    assert re.fullmatch(r"mailto:[^ @]+@[^ ]+\nhttp://[^ ]+", handed), f"the link handler got: {handed}"
    assert home_state(home) == before, f"the home changed: {home_state(home)}"

    problems, writes = trace_problems(trace, binary, handler, source, home, session.runtime, build, session.tmp)
    print("written:", ", ".join(sorted(writes)) or "nothing")
    if problems:
        pytest.fail(f"see the traces at {trace}.*:\n" + "\n".join(problems))
