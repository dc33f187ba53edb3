"""Waits on conditions, never on time alone."""
import time


def wait_for(condition, timeout=10, interval=0.1):
    """The first true value of condition() within timeout seconds, else None.
    An exception in condition() counts as not yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = condition()
        except Exception:  # a desktop that is not yet ready to answer
            value = None
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def settled(take, attempts=10, interval=0.2):
    """take() again until two results in a row are the same (a screen that
    has stopped changing); the last result."""
    previous = None
    for _ in range(attempts):
        time.sleep(interval)
        current = take()
        if current is not None and current == previous:
            return current
        previous = current
    return previous
