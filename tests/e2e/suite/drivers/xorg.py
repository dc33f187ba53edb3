"""A private X server, for icewm and as the screen of KWin without a render
node."""
import os
import random
import subprocess
import time

from harness.wait import wait_for


def start_xvfb(session, width, height, log="xvfb.log"):
    """Xvfb on a free display; (display, process)."""
    # Two servers starting at once may pick the same display; the loser exits,
    # so start again until ours is the one that answers.
    for _ in range(5):
        read_end, write_end = os.pipe()
        process = session.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 f"{width}x{height}x24", "-nolisten", "tcp"], log, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if number:
            display = ":" + number
            env = dict(session.env, DISPLAY=display)
            time.sleep(0.3)
            if process.poll() is None and wait_for(
                    lambda: subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0, 20) \
                    and process.poll() is None:
                return display, process
        process.kill()
        time.sleep(random.random())
    raise RuntimeError("Xvfb did not start: " + session.log(log))
