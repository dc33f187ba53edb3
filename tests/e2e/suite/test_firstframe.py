"""The caption's title: the first frame shows the bitmap the build drew of
it, and once that frame is out the program draws the title itself. What the
screen then shows must be that bitmap, pixel for pixel, on every desktop, and
on X11 at 100 % and at 200 %."""
import os

import pytest

from harness import images
from harness.wait import settled

DESKTOPS = [
    pytest.param({"name": "icewm"}, 1, id="icewm-1x"),
    pytest.param({"name": "icewm", "screen": (2048, 1536), "scale": 2}, 2, id="icewm-2x"),
    pytest.param({"name": "sway"}, 1, id="sway"),
    pytest.param({"name": "gnome"}, 1, id="gnome"),
    pytest.param({"name": "kwin"}, 1, id="kwin"),
]


@pytest.mark.parametrize("desktop, scale", DESKTOPS, indirect=["desktop"])
def test_title_is_the_prepared_bitmap(desktop, scale, launch, session, binary):
    prepared = os.path.join(os.path.dirname(binary), "..", "resources", "caption")
    assert os.path.isfile(os.path.join(prepared, "1x.key")), f"no prepared title in {prepared}"
    env = {"QT_SCALE_FACTOR": str(scale)} if scale != 1 else {}
    program = launch(desktop, env=env)
    main = program.main_window()

    # Drawn itself once the first frame is out: a screen that has settled.
    shot = session.path("shot.png")

    def take():
        desktop.screenshot(shot)
        with open(shot, "rb") as f:
            return f.read()
    settled(take)

    # The title's box is centred between the icon (2..17) and the minimise
    # button (strip width - 36); the bitmap takes 4 pixels more either side.
    # The strip's top left is 4 pixels into the window.
    with open(os.path.join(prepared, f"{scale}x.key")) as f:
        box = int(f.read().split()[-1])
    left = 20 + (351 - box) // 2 - 4
    width = box + 8
    images.raw_to_png(os.path.join(prepared, f"{scale}x.argb"), width * scale, 19 * scale,
                      session.path("prepared.png"))
    images.crop(shot, main.x + 4 * scale + left * scale, main.y + 4 * scale, width * scale, 19 * scale,
                session.path("shown.png"))
    differ = images.differing_pixels(session.path("prepared.png"), session.path("shown.png"))
    assert differ == 0, (f"the title on {desktop.name} at {scale}x is not the prepared bitmap: "
                         f"{differ} pixels differ (shown.png, prepared.png)")

    assert program.terminate() == 0, "the program did not end with status 0 on SIGTERM"
    program.check_output()
