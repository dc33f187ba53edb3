"""The find box keeps its design place below the view, over the view's last
line, on icewm at 100 %, 150 % and 200 %: a match found on that line is
scrolled clear of the box's frame as icewm draws it (title bar included), so
the whole highlighted word shows above the box."""
import pytest

from harness import images
from harness.layout import CLIENT, MAIN_PLACE, SEARCH, VIEW, client_point, px
from harness.wait import wait_for

# A screen as large as 1024 x 768 logical pixels, where the main window keeps
# its design place.
RUNS = [pytest.param({"name": "icewm", "screen": (int(1024 * s), int(768 * s)), "scale": s}, id=f"icewm-{s}")
        for s in (1, 1.5, 2)]
# On page 1 the first "сливки" ends the eighth aphorism, on the view's last
# line at the design size, under the find box's title bar.
WORD = "сливки"


@pytest.mark.parametrize("desktop", RUNS, indirect=True)
def test_match_clear_of_the_find_box(desktop, launch, session):
    s = desktop.scale
    program = launch(desktop, env={"QT_SCALE_FACTOR": str(s)})
    main = program.main_window()
    assert (main.x, main.y) == (px(MAIN_PLACE[0], s), px(MAIN_PLACE[1], s)), f"the main window at {main.x},{main.y}"

    desktop.click(*client_point(main, SEARCH, s))
    box = wait_for(lambda: desktop.window("^Найти$"), 10)
    assert box, "the search button opened no find box"

    def frame_top():
        extents = desktop.frame_extents(box)
        return desktop.geometry(box.id)[1] - extents[2] if extents else None
    # Its frame at the design place: the window's left edge, 241 px below its top.
    design_top = main.y + px(241, s)
    assert wait_for(lambda: frame_top() == design_top, 5), \
        f"the find box's frame top at {frame_top()}, expected {design_top}"
    assert wait_for(lambda: desktop.focused() and desktop.focused().id == box.id, 5), \
        "the find box did not take the focus"
    desktop.type_text(WORD)
    desktop.key("Return")

    # The highlighted word in the view, once drawn.
    vx, vy = main.x + px(CLIENT[0], s), main.y + px(CLIENT[1], s)
    shot = session.path("match.png")

    def highlight():
        desktop.screenshot(shot)
        return images.selection_box(shot, vx, vy, px(VIEW[2], s), px(VIEW[3], s))
    found = wait_for(highlight, 10)
    assert found, "no match highlighted"
    hw, hh, hx, hy = found
    top = frame_top()
    print(f"scale {s}: the match at {vx + hx},{vy + hy} {hw}x{hh}; the box's frame from y {top}")
    assert px(20, s) < hw < px(60, s), f"the highlight is {hw}x{hh}: not one word"
    assert vy + hy + hh <= top, f"the match's bottom at {vy + hy + hh} lies under the find box from {top} (match.png)"
    program.check_output()
