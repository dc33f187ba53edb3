"""The program as a screen reader sees it: the main window's controls over
AT-SPI with their Russian names, roles and states, the text of page 1 with its
caret, and the caret the keyboard moves is the one AT-SPI reports."""
import os

import pytest

from harness.layout import EXIT, client_point


def a11y(step, *args):
    # Imported late: the accessibility bus is found through the run's
    # session bus (conftest.py).
    import a11y_check
    import atspi_tree
    try:
        return getattr(a11y_check, step)(*args)
    except atspi_tree.Failure as e:
        pytest.fail(str(e.code).removeprefix("FAIL: "))


def test_accessibility(desktop, launch, session, binary):
    # The page-1 text the build generated, to compare the view's first line with.
    page1 = os.path.join(os.path.dirname(binary), "..", "documents", "generated", "page1.txt")
    assert os.path.isfile(page1), f"no generated page 1 at {page1}"
    with open(page1, encoding="utf-8") as f:
        first_line = f.readline().rstrip("\r\n")

    # Qt's own switch: export the tree even though no screen reader asked for it.
    program = launch(desktop, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    main = program.main_window()
    window = a11y("main_window", program.pid, 30)
    a11y("check_tree", window, first_line)

    desktop.click(*client_point(main, (100, 100)))
    desktop.key("ctrl+End")
    a11y("check_caret_at_end", window)

    desktop.click(*client_point(main, EXIT))
    status = program.wait_exit(10)
    assert status is not None, "the exit button did not end the program"
    program.check_output()
