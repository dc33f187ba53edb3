"""A long random walk through the real program on icewm (soak.py): page and
tab switches by mouse and by keyboard, searches that hit, miss (with every
answer to the confirmation) or have no text, the font and colour choosers
accepted and cancelled (custom colours added), the tray with and without a
dialog open, and the about window. Each step is checked from outside, the
keyboard focus over AT-SPI; at the end the program must still run. Resident
memory at step 100 and at the end is printed (measured, not asserted).
  STEPS=n (default 150)  SEED=n to replay a walk (the seed is printed)"""
import os
import random

import pytest

import soak
from harness.program import TITLE


def test_random_walk(desktop, launch, session, monkeypatch):
    # Qt's own switch: export the accessibility tree though no screen reader asked.
    program = launch(desktop, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    main = program.main_window()
    # The program's home must stay empty; the walk's own tools get another one.
    walk_home = session.path("walk-home")
    os.makedirs(walk_home)
    monkeypatch.setenv("DISPLAY", desktop.display)
    monkeypatch.setenv("HOME", walk_home)
    monkeypatch.setattr(soak, "MAIN_NAME", TITLE)
    steps = int(os.environ.get("STEPS") or 150)
    seed = int(os.environ.get("SEED") or random.SystemRandom().randrange(1 << 31))
    try:
        measured = soak.walk(program.pid, str(main.id), session.home, steps, seed)
    except soak.Failure as failure:
        pytest.fail(f"the walk failed at {failure}")
    print(f"resident memory {measured['rss_at_100']} KiB at step {min(100, steps)}, "
          f"{measured['rss_at_end']} KiB at the end")
    assert program.alive(), "the program ended during the walk"
    program.check_output()
