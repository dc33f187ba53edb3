"""The program's Wayland protocol trace (WAYLAND_DEBUG=client in its output):
what it asked of the compositor, and what the compositor told it."""
import re


def joiner(log):
    """What joins an interface to its object id in the trace, read from its
    first request: "@" (libwayland up to 1.22: wl_display@1), "#" (1.23:
    wl_display#1). Fails on a trace in neither form, where a count of requests
    would find none and prove nothing."""
    with open(log, encoding="utf-8", errors="replace") as f:
        found = re.search(r" -> wl_display([@#])1\.", f.read())
    assert found, f"no Wayland protocol trace of a known form in {log}"
    return found[1]


def count(log, pattern):
    """How many lines of the trace match the regular expression."""
    with open(log, encoding="utf-8", errors="replace") as f:
        return sum(1 for line in f if re.search(pattern, line))


def line_count(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        return sum(1 for _ in f)


def pointer_events(log, start, at):
    """("enter"|"leave"|"button", window title) for each pointer event after
    line START, with the window it came in (by the titles the program set)."""
    at = re.escape(at)

    def obj(iface):
        return iface + at + r"(\d+)"
    xdg = re.compile(r"get_xdg_surface\(new id " + obj("xdg_surface") + ", " + obj("wl_surface"))
    top = re.compile(obj("xdg_surface") + r"\.get_toplevel\(new id " + obj("xdg_toplevel"))
    title = re.compile(obj("xdg_toplevel") + r'\.set_title\("(.*)"\)$')
    # An event (no "->"), after the queue's name from libwayland 1.23 on.
    event = r"^\[ *[\d.]+\] (\{[^}]*\} )?" + obj("wl_pointer")
    enter = re.compile(event + r"\.enter\(\d+, " + obj("wl_surface"))
    leave = re.compile(event + r"\.leave\(")
    button = re.compile(event + r"\.button\(")
    surface_of, toplevel_of, titles, under, events = {}, {}, {}, "no window", []
    with open(log, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if m := xdg.search(line):
                surface_of[m[1]] = m[2]
            elif m := top.search(line):
                toplevel_of[m[2]] = surface_of.get(m[1])
            elif m := title.search(line):
                titles[toplevel_of.get(m[1])] = m[2]
            elif m := enter.search(line):
                under = titles.get(m[3], "surface " + m[3])
                if n > start:
                    events.append(("enter", under))
            elif leave.search(line):
                if n > start:
                    events.append(("leave", under))
                under = "no window"
            elif button.search(line) and n > start:
                events.append(("button", under))
    return events
