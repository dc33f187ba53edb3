"""Where the main window's controls are, in design pixels (times the scale on
the screen): the frameless main window's client area starts at (4, 23)."""

CLIENT = (4, 23)
MAIN_PLACE = (237, 138)
MAIN_SIZE = (417, 346)
VIEW = (0, 0, 407, 241)  # client rectangle
# Client points at the middle of toolbar buttons.
SEARCH = (8 + 24, 269 + 24)
FONT = (88, 293)
COLOUR = (148, 293)
ABOUT = (312 + 16, 269 + 24)
EXIT = (352 + 28, 269 + 25)
NEXT_PAGE = (228, 252)
TAB_LAWS = (268, 293)
TAB_APHORISMS = (212, 293)
# Window points (outer top-left corner): the caption's minimise button, 16x14 at (377, 6).
MINIMISE = (377 + 8, 6 + 7)
# The about window: its ellipse (133,119) 275x181, and its size.
ABOUT_ELLIPSE = (133, 119, 275, 181)
ABOUT_SIZE = (544, 375)


def px(value, scale):
    return int(value * scale + 0.5)


def client_point(window, point, scale=1):
    """The screen point of a client point of the window."""
    return (window.x + px(CLIENT[0] + point[0], scale), window.y + px(CLIENT[1] + point[1], scale))


def window_point(window, point, scale=1):
    return window.x + px(point[0], scale), window.y + px(point[1], scale)
