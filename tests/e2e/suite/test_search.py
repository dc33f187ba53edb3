"""The aphorism search on a real X desktop: opened with the mouse below the
view, Cyrillic typed into it, Enter finds successive matches
(case-insensitively), and a miss asks "Confirm" whether to go on: Yes keeps
the box, No closes it, and the view has the keyboard focus either way. The
question shows in the middle of the work area."""
import subprocess

from drivers import require_tools
from harness import images
from harness.layout import CLIENT, SEARCH, VIEW, client_point
from harness.wait import wait_for

# On page 1 "книг" occurs in "Красная книга" and then in "Есть книги", both in
# the first screenful. Typed with a capital letter to prove the case folding.
WORD = "Книг"
FOUND = "книг"
MISS = "щъщъ"


def test_search(desktop, launch, session):
    require_tools("xclip", "convert")
    program = launch(desktop)
    main = program.main_window()
    vx, vy = main.x + CLIENT[0], main.y + CLIENT[1]
    env = desktop.x_env()

    def find_box():
        return desktop.window("^Найти$")

    def confirm_box():
        return desktop.window("^Confirm$")

    def focused_is(window):
        return desktop.x("xdotool", "getwindowfocus").strip() == str(window.id)

    def enter_in_box():
        """One Find Next from the keyboard, from inside the box as the reader would."""
        desktop.x("xdotool", "windowactivate", "--sync", str(box.id))
        assert wait_for(lambda: focused_is(box), 5), "the find box did not take the focus"
        desktop.key("Return")

    def selection(name):
        shot = session.path(name)
        desktop.screenshot(shot)
        return images.selection_box(shot, vx, vy, VIEW[2], VIEW[3])

    def match_after(name, previous):
        """The highlighted match in the view once drawn, other than previous: (w, h, x, y)."""
        return wait_for(lambda: (lambda found: found if found and found != previous else None)(selection(name)), 5)

    def clipboard():
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, capture_output=True,
                              text=True).stdout

    def copy_selection_expect(expected, which):
        # Emptied first, so that an earlier copy cannot stand in for this one.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=env, input="", text=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        assert clipboard() == "", f"the clipboard could not be emptied: {clipboard()!r}"
        desktop.key("ctrl+c")
        assert wait_for(lambda: clipboard() == expected, 5), \
            f"the {which} selection is {clipboard()!r}, expected {expected!r}"

    desktop.click(*client_point(main, SEARCH))
    box = wait_for(find_box, 10)
    assert box, "the search button opened no find box"

    # The box's outer frame sits at the window's left edge, 241 px below its top.
    def frame_at():
        return desktop.frame(box)[:2] if desktop.frame_extents(box) else None
    assert wait_for(lambda: frame_at() == (main.x, main.y + 241), 5), \
        f"the find box's frame at {frame_at()}, expected {(main.x, main.y + 241)}"

    assert wait_for(lambda: focused_is(box), 5), "the find box did not take the focus"
    desktop.type_text(WORD)

    enter_in_box()
    first = match_after("match1.png", None)
    assert first, "no match highlighted after the first Enter"
    assert wait_for(lambda: focused_is(main), 5), "the main window did not get the focus after a match"
    copy_selection_expect(FOUND, "first")

    enter_in_box()
    second = match_after("match2.png", first)
    assert second, "the second Enter selected nothing new"
    copy_selection_expect(FOUND, "second")

    # The second match follows the first in reading order: a lower line, or
    # further right on the same line.
    (w1, h1, x1, y1), (w2, h2, x2, y2) = first, second
    assert w1 < 60 and w2 < 60, f"highlights too wide for one word: {first} / {second}"
    assert y2 >= y1 + h1 or (y2 == y1 and x2 > x1), f"the second match ({second}) does not follow the first ({first})"
    assert find_box(), "the find box closed after a match"

    # A miss, twice: the answer decides whether the box stays.
    desktop.x("xdotool", "windowactivate", "--sync", str(box.id))
    assert wait_for(lambda: focused_is(box), 5), "the find box did not take the focus"
    desktop.key("ctrl+a")
    desktop.type_text(MISS)
    # The question shows in the middle of the screen's work area (above
    # icewm's taskbar), whatever size the Qt in use gives it: placed before
    # the window manager frames it, it is its own area that is centred.
    _, _, work_w, work_h = desktop.work_area()

    def centred():
        question = confirm_box()
        if not question:
            return None
        bx, by, bw, bh = desktop.geometry(question.id)
        centred.seen = f"{bw}x{bh} at {bx},{by}"
        return abs(2 * bx + bw - work_w) <= 2 and abs(2 * by + bh - work_h) <= 2
    centred.seen = "none"

    for answer in ("Yes", "No"):
        enter_in_box()
        assert wait_for(confirm_box, 10), f"no Confirm box for a word that is not there ({answer} round)"
        assert wait_for(centred, 5), \
            f"the Confirm box ({centred.seen}) is not centred in the {work_w}x{work_h} work area"
        print(f"ok: the Confirm box, {centred.seen}, centred")
        desktop.screenshot(session.path("confirm.png"))
        desktop.key("alt+y" if answer == "Yes" else "alt+n")
        assert wait_for(lambda: confirm_box() is None, 10), f"the Confirm box did not close on {answer}"
        assert wait_for(lambda: focused_is(main), 5), f"the main window lacks the focus after {answer}"
        if answer == "Yes":
            assert find_box(), "Yes closed the find box"
        else:
            assert wait_for(lambda: find_box() is None, 5), "No left the find box open"
        # The view has the keyboard focus: Shift+End selects from its caret.
        before = selection("caret.png")
        desktop.key("shift+End")
        assert match_after("keys.png", before), f"Shift+End selected nothing: the view lacks the focus after {answer}"
    program.check_output()
