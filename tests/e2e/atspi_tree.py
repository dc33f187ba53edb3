"""What the AT-SPI test scripts share: finding the program's accessible
application by its process, walking a tree, and failing with a message."""

import pyatspi


class Failure(SystemExit):
    """What a check found. Uncaught, it ends a script with status 1 and its
    message on stderr; the suite (tests/e2e/suite) catches it."""


def fail(message):
    raise Failure("FAIL: " + message)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away while we looked
            continue
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)
