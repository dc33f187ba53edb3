"""The main window on a real X desktop: its place and size, no taskbar button,
no maximise, page 1's lime text, and the exit button and Alt+F4 each end the
program with status 0."""
from harness import images
from harness.layout import CLIENT, EXIT, MAIN_PLACE, MAIN_SIZE, VIEW, client_point


def test_main_window_on_icewm(desktop, launch, session):
    program = launch(desktop)
    main = program.main_window()
    assert (main.x, main.y, main.width, main.height) == (*MAIN_PLACE, *MAIN_SIZE), \
        f"main window at {main.x},{main.y} size {main.width}x{main.height}, expected 237,138 417x346"

    state = desktop.net_wm(main, "_NET_WM_STATE")
    assert "_NET_WM_STATE_SKIP_TASKBAR" in state, f"not marked to skip the taskbar: {state}"
    actions = desktop.net_wm(main, "_NET_WM_ALLOWED_ACTIONS")
    assert "_NET_WM_ACTION_MAXIMIZE" not in actions, f"the window manager offers maximise: {actions}"
    assert "_NET_WM_ACTION_MINIMIZE" in actions, f"the window manager offers no minimise: {actions}"

    # Page 1 shows lime text: some lime pixels inside the first view.
    shot = session.path("start.png")
    desktop.screenshot(shot)
    lime = images.colour_fraction(shot, main.x + CLIENT[0], main.y + CLIENT[1], VIEW[2], VIEW[3], "#00FF00")
    assert lime > 0.01, f"no lime text on page 1 (fraction {lime})"

    desktop.click(*client_point(main, EXIT))
    status = program.wait_exit(10)
    assert status is not None, "the exit button did not end the program"
    assert status == 0, f"exit status {status}"
    program.check_output()

    # Alt+F4 from the window manager closes it as the close button does.
    program = launch(desktop)
    main = program.main_window()
    desktop.key("alt+F4", window=main)
    status = program.wait_exit(10)
    assert status is not None, "Alt+F4 did not end the program"
    assert status == 0, f"exit status {status} after Alt+F4"
    program.check_output()
