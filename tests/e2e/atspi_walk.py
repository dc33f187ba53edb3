#!/usr/bin/python3
"""What a screen reader finds in the running program over AT-SPI, for the
screen-reader walk: a control's text, a list's size, the pages' views.

usage: atspi_walk.py PID CHECK [ARGS...]
  dump                    prints every object: role, localized role, name, states
  field NAME TEXT [SEL]   the text field called NAME holds TEXT, every way a
                          screen reader reads it gives TEXT whole, and its
                          selection reads SEL (default: whatever is selected
                          must read as that part of TEXT)
  items NAME COUNT        the list called NAME reports COUNT items
  combo NAME VALUE        the combo box called NAME tells VALUE as its own text
  hidden-views NAME...    no view but NAME is in the tree as showing
  reads-on NAME           the object a screen reader reads on to after the one
                          called NAME (Orca's next object: the next sibling, or
                          its parent's) is showing, or there is none
Exits 1 with a message when a check fails.
"""
import sys

import pyatspi

from atspi_tree import application, descendants, fail


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def showing(node):
    s = states(node)
    return s is not None and s.contains(pyatspi.STATE_SHOWING)


def all_nodes(pid):
    app = application(pid)
    if app is None:
        fail("no accessible application for %d" % pid)
    for window in app:
        if window is None:
            continue
        yield window
        yield from descendants(window)


def named(pid, name, roles=None):
    found = [n for n in all_nodes(pid)
             if n.name == name and showing(n) and (roles is None or n.getRole() in roles)]
    if not found:
        fail("no showing object called %r" % name)
    return found[0]


def dump(pid):
    for node in all_nodes(pid):
        try:
            s = states(node)
            flags = [pyatspi.stateToString(x) for x in s.getStates()] if s else []
            line = "%s | %s | %r | children %d | %s" % (
                node.getRoleName(), node.getLocalizedRoleName(), node.name,
                node.childCount, " ".join(flags))
            try:
                text = node.queryText()
                line += " | chars %d caret %d" % (text.characterCount, text.caretOffset)
            except NotImplementedError:
                pass
            print(line)
        except Exception as error:  # an object that went while we looked
            print("? %s" % error)


def field(pid, name, expected, selected=None):
    node = named(pid, name, (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON))
    text = node.queryText()
    count = text.characterCount
    whole = text.getText(0, -1)
    caret = text.caretOffset
    report = "count %d, getText(0,-1) %r, caret %d" % (count, whole, caret)
    problems = []
    if count != len(expected) or whole != expected:
        problems.append("holds")
    # What a screen reader asks for the line it presents: the line at the
    # caret, and the line at each offset up to the end.
    for offset in range(0, count + 1):
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        report += "\n  line at %d: %r [%d, %d)" % (offset, line, start, end)
        if line.rstrip("\n") != expected:
            problems.append("line at %d" % offset)
    for i in range(text.getNSelections()):
        start, end = text.getSelection(i)
        got = text.getText(start, end)
        report += "\n  selection %d: [%d, %d) %r" % (i, start, end, got)
        if got != (expected[start:end] if selected is None else selected):
            problems.append("selection %d" % i)
    print(report)
    if problems:
        fail("field %r: %s wrong\n%s" % (name, ", ".join(problems), report))


def items(pid, name, expected):
    node = named(pid, name, (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE,
                             pyatspi.ROLE_TREE_TABLE))
    reported = [node.childCount]
    try:
        table = node.queryTable()
        reported.append(table.nRows)
    except NotImplementedError:
        pass
    try:
        reported.append(node.querySelection().nSelectedChildren and node.childCount)
    except NotImplementedError:
        pass
    print("list %r: children %d, rows %s" % (name, node.childCount, reported[1:]))
    if node.childCount != int(expected):
        fail("list %r reports %d items, not %s" % (name, node.childCount, expected))


def combo(pid, name, expected):
    node = named(pid, name, (pyatspi.ROLE_COMBO_BOX,))
    texts = []
    try:
        texts.append(node.queryText().getText(0, -1))
    except NotImplementedError:
        pass
    try:
        texts.append(str(node.queryValue().currentValue))
    except NotImplementedError:
        pass
    print("combo %r: %r, description %r" % (name, texts, node.description))
    if expected not in texts:
        fail("combo %r tells %r, not %r" % (name, texts, expected))


def hidden_views(pid, names):
    views = [n for n in all_nodes(pid) if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_DOCUMENT_TEXT)
             and n.name.startswith(("Афоризмы", "Дурацкие"))]
    shown = sorted(n.name for n in views if showing(n))
    print("views: %s; showing: %s" % (sorted(n.name for n in views), shown))
    if shown != sorted(names):
        fail("views showing %s, not %s" % (shown, sorted(names)))


def reads_on(pid, name):
    node = named(pid, name)
    while node is not None:
        parent = node.parent
        index = node.getIndexInParent() + 1
        if parent is None:
            break
        if 0 < index < parent.childCount:
            after = parent.getChildAtIndex(index)
            print("after %r: %s %r, showing %s" % (name, after.getRoleName(), after.name, showing(after)))
            if not showing(after):
                fail("after %r a screen reader reads on to %r, which is not showing" % (name, after.name))
            return
        node = parent
    print("after %r: nothing" % name)


def main():
    pid = int(sys.argv[1])
    check, args = sys.argv[2], sys.argv[3:]
    {"dump": lambda: dump(pid),
     "field": lambda: field(pid, *args),
     "items": lambda: items(pid, *args),
     "combo": lambda: combo(pid, *args),
     "hidden-views": lambda: hidden_views(pid, args),
     "reads-on": lambda: reads_on(pid, *args)}[check]()


if __name__ == "__main__":
    main()
