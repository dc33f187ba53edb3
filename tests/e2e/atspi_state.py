#!/usr/bin/python3
"""Reads, over AT-SPI, what a window of another program shows, and prints it
as JSON (an empty list when it is not there yet).

usage: atspi_state.py rows PID       the rows of the program's list:
                                     [name, description, height] each
                                     (KRunner's results: the match text, its
                                     subtext and category, and its height in
                                     pixels)
       atspi_state.py selection PID  the reader's showing text view with one
                                     selection: [view name, start, selected
                                     text, the 40 characters from the start]
       atspi_state.py shows PID WORD ENTRY
                                     exits 0 when the reader's laws view shows
                                     one selection, WORD, at its first
                                     occurrence in ENTRY (an entry as
                                     `--find` prints it), else 1
       atspi_state.py follows PID WORD START
                                     exits 0 when the reader's laws view shows
                                     one selection, WORD, at its first
                                     occurrence at or after START (an offset
                                     as `selection` gives them), else 1
       atspi_state.py box PID        the find box showing: [its title, what
                                     its field holds]
"""
import json
import sys

import pyatspi

from atspi_tree import application, descendants


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def rows(app):
    # The first list that has rows (KRunner keeps others, empty; and Qt 5
    # does not always tell that a list shown again is showing).
    for node in descendants(app):
        if node.getRole() == pyatspi.ROLE_LIST:
            found = [[row.name, row.description,
                      row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height] for row in node
                     if row is not None and row.getRole() == pyatspi.ROLE_LIST_ITEM]
            if found:
                return found
    return []


def selection(app):
    for node in descendants(app):
        if node.getRole() != pyatspi.ROLE_TEXT or not showing(node):
            continue
        text = node.queryText()
        if text.getNSelections() == 1:
            start, end = text.getSelection(0)
            return [node.name, start, text.getText(start, end), text.getText(start, start + 40)]
    return []


def shows(app, word, entry):
    found = selection(app)
    if not found:
        return False
    view, _, text, after = found
    entry, after = " ".join(entry.split()), " ".join(after.split())
    want = entry[entry.lower().index(word.lower()):][:len(after)]
    return view == "Дурацкие законы" and text.lower() == word.lower() and after == want


def follows(app, word, start):
    for node in descendants(app):
        if node.getRole() != pyatspi.ROLE_TEXT or not showing(node) or node.name != "Дурацкие законы":
            continue
        text = node.queryText()
        if text.getNSelections() != 1:
            return False
        begin, end = text.getSelection(0)
        whole = text.getText(0, -1)
        return whole[begin:end].lower() == word.lower() and whole.lower().find(word.lower(), start) == begin
    return False


def box(app):
    for window in app:
        if window is None or not showing(window) or window.name != "Найти":
            continue
        for node in descendants(window):
            if node.getRole() == pyatspi.ROLE_TEXT and showing(node):
                return [window.name, node.queryText().getText(0, -1)]
    return []


if sys.argv[1] in ("shows", "follows"):
    try:
        app = application(int(sys.argv[2]))
        check = shows if sys.argv[1] == "shows" else lambda a, w, s: follows(a, w, int(s))
        sys.exit(0 if app is not None and check(app, sys.argv[3], sys.argv[4]) else 1)
    except Exception as e:  # the tree changed while it was read
        print("atspi_state: %s" % e, file=sys.stderr)
        sys.exit(1)
try:
    app = application(int(sys.argv[2]))
    print(json.dumps(([] if app is None else {"rows": rows, "selection": selection, "box": box}[sys.argv[1]](app)),
                     ensure_ascii=False))
except Exception as e:  # the tree changed while it was read: not there yet
    print("[]")
    print("atspi_state: %s" % e, file=sys.stderr)
