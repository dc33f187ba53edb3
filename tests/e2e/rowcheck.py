"""What a desktop search's row must show, for the GNOME and KRunner tests: the
entries as --find prints them, and a row that is the words around the match."""


def find_entries(path):
    """The entries in --find's output, each on one line, in its order."""
    with open(path, encoding="utf-8") as f:
        return [" ".join(l.strip() for l in e.splitlines()) for e in f.read().split("\n\n") if e.strip()]


def row_fault(number, name, entry, word):
    """Why row NUMBER's NAME is not whole words of ENTRY around WORD ("…"
    where text is left out), or None."""
    shown = name[1 if name.startswith("…") else 0:len(name) - (1 if name.endswith("…") and name != entry else 0)]
    at = entry.find(shown)
    if at < 0 or (at > 0) != name.startswith("…") or (at + len(shown) < len(entry)) != (name != entry and name.endswith("…")):
        return "row %d is %r, not words of the entry %r" % (number, name, entry)
    if word not in shown.lower():
        return "row %d, %r, does not show %r" % (number, name, word)
    return None
