"""One driver per desktop, behind the interface of base.Driver."""
from .base import Driver, Unavailable, Window, require_tools, unavailable  # noqa: F401
from .gnome import Gnome
from .icewm import IceWM
from .kwin import KWin
from .sway import Sway

DRIVERS = {d.name: d for d in (IceWM, Sway, Gnome, KWin)}
