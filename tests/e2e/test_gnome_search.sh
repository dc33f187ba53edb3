#!/usr/bin/env bash
# The desktop search in GNOME Shell's overview (43, 48; headless), with the
# program installed into a temporary prefix that the session knows before the
# shell starts (its share/ in XDG_DATA_DIRS, its bin on PATH, its D-Bus
# services on the session bus):
#  - a word typed into the overview's search entry lists, under the program's
#    provider, the first entries holding it in page order (the terminal's
#    `--find` gives the same entries), each row the words around the match and
#    the page's name, neither cut again by the shell (a late match too);
#  - the first result activated as the shell does it starts the reader through
#    the bus, on the laws page with the match selected (read over AT-SPI), and
#    the first F3 there selects the word's next occurrence;
#  - the provider's own row (LaunchSearch) opens the find box on the page that
#    holds the results, not the page showing, and its first Find Next finds;
#  - a result with the reader covered by another window, and minimised, its
#    find box open: the match is shown, the window comes back, focused, with
#    the box holding the word, and the first F3 goes on from the match;
#  - whether GNOME gives a newly started reader the focus is printed.
# usage: test_gnome_search.sh BINARY BUILD_DIR
source "$(dirname "$0")/lib.sh"
require_tools dbus-daemon gdbus
require_python_modules /usr/bin/python3 dbus pyatspi
BINARY=$1
BUILD=$2
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}
WORD=штате

# The session as a login would set it up: what the bus starts (the provider,
# the reader) gets this environment, GNOME's display included.
start_installed_session "$BUILD" PATH="$E2E_TMP/prefix/bin:$PATH" \
    WAYLAND_DISPLAY=mysletka-gnome QT_QPA_PLATFORM=wayland
[ -f "$PREFIX/share/applications/$APP_ID.desktop" ] || fail "no desktop entry installed"
start_gnome
gnome_keyboard
HERE=$(cd "$(dirname "$0")" && pwd)

# The program's provider as the shell holds it (search.js of GNOME 43 and 48).
PROVIDER="Main.overview._overview.controls._searchController._searchResults._providers
    .find(p => p.id == '$APP_ID.desktop')"
[ "$(gnome_eval "$PROVIDER !== undefined")" = true ] ||
    fail "the shell did not load the program's search provider: $(grep -i 'search provider' "$E2E_TMP/gnome-shell.log")"
# Seen here: a few seconds into the first search the shell's app system says
# programs changed (none did), and the shell loads its search providers afresh;
# their new rows stay empty until the next keystroke. Count those reloads, and
# type again when one came between typing and choosing.
gnome_eval "global.mysletkaReloads = 0; imports.gi.Shell.AppSystem.get_default()
    .connect('installed-changed', () => global.mysletkaReloads++); true" >/dev/null
reloads() { gnome_eval 'global.mysletkaReloads'; }

# The provider that answered this search (kept in the shell between calls).
SEARCHED="global.mysletkaProvider"
shown() {
    gnome_eval "(p => p.display.visible ? p.display._content.get_children()
        .map(c => [c.metaInfo.id, c.metaInfo.name]) : [])($SEARCHED)"
}
has_results() { [ "$(shown)" != "[]" ]; }
# Painted in full: the overview's switch to its search page has ended.
painted() {
    [ "$(gnome_eval "(r => !Main.overview.animationInProgress && r !== null && r.mapped
        && r.get_paint_opacity() == 255)($SEARCHED.display.getFirstResult())")" = true ]
}
# search WORD: the overview searching for WORD, its rows shown.
search() {
    local attempt
    gnome_eval "Main.overview.show()" >/dev/null
    for attempt in 1 2 3; do
        gnome_eval "Main.overview.searchEntry.grab_key_focus(); Main.overview.searchEntry.set_text('');
            Main.overview.searchEntry.set_text('$1'); $SEARCHED = $PROVIDER; true" >/dev/null
        # (after a reload of the providers, typing again shows the rows)
        wait_for 20 has_results && return 0
    done
    fail "no rows for '$1' (reloads of the providers: $(reloads))"
}
# What the overview shows of each row: the name's and the description's
# labels, and whether the shell cut either again.
drawn() {
    gnome_eval "(p => p.display.visible ? p.display._content.get_children().map(c => [c.metaInfo.name,
        c._descriptionLabel ? c._descriptionLabel.text : null,
        c.label_actor.clutter_text.get_layout().is_ellipsized(),
        c._descriptionLabel ? c._descriptionLabel.clutter_text.get_layout().is_ellipsized() : null]) : [])($SEARCHED)"
}
# check_rows WORD RESULTS FIND_OUTPUT [PART]: the rows are the first entries
# `--find` prints, in its order; each shows the words around WORD's match
# (holding PART, by default WORD: the forms' common part), whole words cut
# with "…", and the page's name, neither cut again by the shell. rows_right:
# the same as a status, without failing.
rows_right() {
    local rows
    rows=$(drawn)
    PYTHONPATH="$HERE" /usr/bin/python3 - "$1" "$2" "$rows" "$3" "${4:-$1}" <<'PY'
import json, sys
from rowcheck import find_entries, row_fault
results, rows = json.loads(sys.argv[2]), json.loads(sys.argv[3])
word = sys.argv[5].lower()  # what every row's match holds: the word, or its forms' common part
entries = find_entries(sys.argv[4])
want = entries[:5]  # the shell lists five rows at most
if len(rows) != len(want) or [name for _, name in results] != [r[0] for r in rows]:
    sys.exit("FAIL: %d rows %s, expected %d" % (len(rows), rows, len(want)))
pages = ("Афоризмы, страница 1", "Афоризмы, страница 2", "Дурацкие законы")
for i, ((name, description, cut, description_cut), entry) in enumerate(zip(rows, want)):
    fault = row_fault(i + 1, name, entry, word)
    if fault:
        sys.exit("FAIL: " + fault)
    if cut or description_cut:
        sys.exit("FAIL: the shell cut row %d again: %r | %r" % (i + 1, name, description))
    if description not in pages:
        sys.exit("FAIL: row %d names no page: %r" % (i + 1, description))
    print("ok: row %d: %s | %s" % (i + 1, name, description))
PY
}
check_rows() {
    rows_right "$@" || fail "the overview's rows for '$1' are not the entries' words around the match"
}
# expect_rows WORD FIND_OUTPUT [PART]: the rows become right within a while
# (check_rows then). The shell may show the last query's rows, or none, for a
# moment, and may drop the rows for a moment after showing them: rows that
# were right once are the provider's answer shown. Sets RESULTS to them.
_rows_now_right() {
    RESULTS=$(shown)
    rows_right "$1" "$RESULTS" "$2" "${3:-}" >"$E2E_TMP/rows.txt" 2>&1
}
expect_rows() {
    if wait_for 10 _rows_now_right "$@"; then
        cat "$E2E_TMP/rows.txt"
    else
        check_rows "$1" "$(shown)" "$2" "${3:-}"
    fi
}
LC_ALL=C.UTF-8 "$BINARY" --find "$WORD" >"$E2E_TMP/find.txt" || fail "--find $WORD failed"
gnome_eval "Main.overview.show()" >/dev/null
for attempt in 1 2 3; do
    before=$(reloads)
    gnome_eval "Main.overview.searchEntry.grab_key_focus(); Main.overview.searchEntry.set_text('');
        Main.overview.searchEntry.set_text('$WORD'); $SEARCHED = $PROVIDER; true" >/dev/null
    wait_for 30 has_results || fail "no results from the program's provider for '$WORD'"
    wait_for 30 painted || fail "the results never showed in full"
    # The shell may drop the rows it showed (a reload of its providers):
    # typed again, they come back; rows that are wrong stay wrong.
    if ! wait_for 10 _rows_now_right "$WORD" "$E2E_TMP/find.txt" штат; then
        if [ "$attempt" -lt 3 ]; then
            echo "note: the rows for '$WORD' did not settle (reloads: $before, now $(reloads)); typing again"
            continue
        fi
        check_rows "$WORD" "$(shown)" "$E2E_TMP/find.txt" штат
    fi
    cat "$E2E_TMP/rows.txt"
    gnome_screenshot "$E2E_TMP/overview.png" || fail "no screenshot of the overview"
    # A query never starts the reader.
    ! grep -q "Activating service name='$APP_ID'" "$E2E_TMP/bus.log" || fail "a query started the reader"
    # The first result activated as a click or Enter does: its activate() calls
    # the provider's ActivateResult through the shell's proxy, with the shell's
    # timestamp, and hides the overview. Only while the rows are the shell's own.
    chosen=$(gnome_eval "(p => p !== $PROVIDER || !p.display.getFirstResult() ? null
        : (r => { r.activate(); return r.metaInfo.id; })(p.display.getFirstResult()))($SEARCHED)") ||
        fail "the shell could not activate the first result: $chosen"
    [ "$chosen" = null ] || break
    [ "$(reloads)" != "$before" ] || fail "the results went away, and the shell did not reload its providers"
    echo "note: the shell reloaded its search providers during the search; typing again"
done
[ "$chosen" != null ] || fail "the shell kept reloading its search providers"
[ "$chosen" = "$(/usr/bin/python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])[0][0]))' "$RESULTS")" ] ||
    fail "the shell activated $chosen, not the first result"
if [ -n "${E2E_SHOT:-}" ]; then cp "$E2E_TMP/overview.png" "$E2E_SHOT"; fi
# bus_pid NAME: the process owning that bus name.
bus_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null |
        sed -n 's/^(uint32 \([0-9]*\),)$/\1/p' | grep .
}
reader_pid() { bus_pid "$APP_ID"; }
# The provider outlives its bus until its idle time ends: end it with the test.
E2E_PIDS+=("$(bus_pid "$APP_ID.SearchProvider")") || fail "no provider on the bus"
wait_for 30 reader_pid || fail "the activation started no reader"
PROGRAM_PID=$(reader_pid)
grep -q "Activating service name='$APP_ID'" "$E2E_TMP/bus.log" || fail "the reader was not started by the bus"
window_row() {
    gnome_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() == $PROGRAM_PID
        && /$TITLE_PATTERN/.test(w.get_title())).map(w => [w.get_title(), w.has_focus()])"
}
has_window() { [ "$(window_row)" != "[]" ]; }
wait_for 30 has_window || fail "the reader showed no main window on GNOME"
# One window, one copy (the entry's SingleMainWindow): the shell offers no new window.
[ "$(gnome_eval "imports.gi.Shell.AppSystem.get_default().lookup_app('$APP_ID.desktop')
    .can_open_new_window()")" = false ] || fail "GNOME offers the running reader a new window"
[ "$(gnome_eval 'Main.overview.visible')" = false ] || fail "the overview stayed open"

# The laws page shows, with the match selected.
/usr/bin/python3 - "$PROGRAM_PID" "$WORD" <<'PY' || fail "the reader does not show the match on the laws page"
import sys, time
import pyatspi
pid, word = int(sys.argv[1]), sys.argv[2]

def walk(node):
    for child in node:
        if child is not None:
            yield child
            yield from walk(child)

def state():
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or app.get_process_id() != pid:
                continue
            for node in walk(app):
                if node.getRole() != pyatspi.ROLE_TEXT or node.name != "Дурацкие законы":
                    continue
                if not node.getState().contains(pyatspi.STATE_SHOWING):
                    return "the laws view is not showing"
                text = node.queryText()
                if text.getNSelections() != 1:
                    return "no selection on the laws view"
                start, end = text.getSelection(0)
                return ("ok", text.getText(start, end), start)
        except Exception as e:  # the tree may change while it is read
            return "AT-SPI: %s" % e
    return "no laws view in the reader's tree"

deadline = time.monotonic() + 30
while True:
    found = state()
    if isinstance(found, tuple) and found[1].lower() == word:
        print("ok: laws page shown, %r selected at %d" % (found[1], found[2]))
        break
    if time.monotonic() > deadline:
        sys.exit("FAIL: %s" % (found if isinstance(found, str) else "selected %r" % found[1]))
    time.sleep(0.2)
PY

if [ -n "${E2E_SHOT:-}" ]; then gnome_screenshot "${E2E_SHOT%.png}-activated.png"; fi

# What GNOME did about the focus: reported, not required (the provider hands
# the reader no activation token, only ActivateResult's timestamp reaches it).
focused() { [ "$(window_row | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)[0][1])')" = True ]; }
if wait_for 5 focused; then
    echo "note: GNOME focused the reader's window"
else
    echo "note: GNOME did not focus the reader's window (focus on: $(gnome_eval \
        'global.display.focus_window ? global.display.focus_window.get_title() : null'))"
fi

# The first key goes on from the match: F3 selects the word's next occurrence,
# though the reader never had its find box open.
selection() { /usr/bin/python3 "$HERE/atspi_state.py" selection "$PROGRAM_PID" 2>>"$E2E_TMP/atspi.log"; }
# selection_end: where the selection in the view showing ends.
selection_end() { selection | /usr/bin/python3 -c 'import json, sys; s = json.load(sys.stdin); print(s[1] + len(s[2]))'; }
follows() { /usr/bin/python3 "$HERE/atspi_state.py" follows "$PROGRAM_PID" "$1" "$2" 2>>"$E2E_TMP/atspi.log"; }
wait_for 5 focused || fail "the new reader is not focused, so no key reaches it"
after=$(selection_end)
gnome_key 0xffc0
wait_for 10 follows "$WORD" "$after" || fail "the first F3 in a reader started by a result did not select the next '$WORD': $(selection)"
echo "ok: the first F3 selected the next '$WORD'"

# ---- The provider's own row, for the words typed: the program's own search.
# With page 1 showing, which holds none of the results, the find box opens on
# the laws page, holding the word, and its first Find Next finds it there.
box() { /usr/bin/python3 "$HERE/atspi_state.py" box "$PROGRAM_PID" 2>>"$E2E_TMP/atspi.log"; }
box_holds() { [ "$(box)" = "[\"Найти\", \"$1\"]" ]; }
/usr/bin/python3 "$HERE/atspi_do.py" "$PROGRAM_PID" press "$MYSLETKA_TITLE/Перейти на вкладку Мыслетка" ||
    fail "the aphorism tab's button did not answer"
# Rows for a late match, and for matches inside a word on two pages, then
# the word again, for the provider's row.
# Any form of a word: the rows show the form each entry writes («медведь»
# lists the laws that write «медведя»), in --find's order. (No query right
# after one it extends: the shell would then narrow the rows shown.)
for query in цвейг медвед медведь:медвед законы:закон штат закон "$WORD:штат"; do
    word=${query%%:*}
    LC_ALL=C.UTF-8 "$BINARY" --find "$word" >"$E2E_TMP/find-$word.txt" || fail "--find $word failed"
    # The shell now and then leaves a search page it has filled unpainted
    # (its rows there, the page's switch never run): typed again, it paints.
    for attempt in 1 2 3; do
        search "$word"
        wait_for 15 painted && break
        [ "$attempt" -lt 3 ] || fail "the results for '$word' never showed in full"
        echo "note: the results for '$word' were not painted; typed again"
    done
    expect_rows "$word" "$E2E_TMP/find-$word.txt" "${query#*:}"
    gnome_screenshot "$E2E_TMP/overview-$word.png" || fail "no screenshot of the overview"
done
gnome_eval "$SEARCHED.display.providerInfo.emit('clicked', 1); true" >/dev/null
if ! wait_for 10 box_holds "$WORD"; then
    # Seen once in a few dozen runs, cause not found: the click left no box.
    # A second click must open it; a reader that opens the wrong box or none
    # fails all the same.
    echo "note: the provider's row opened no find box ($(box)); clicked again"
    search "$WORD"
    wait_for 15 painted || fail "the results for '$WORD' never showed in full"
    gnome_eval "$SEARCHED.display.providerInfo.emit('clicked', 1); true" >/dev/null
    wait_for 10 box_holds "$WORD" || fail "the provider's row opened no find box holding '$WORD': $(box)"
fi
/usr/bin/python3 "$HERE/atspi_do.py" "$PROGRAM_PID" press "Найти/Найти далее" || fail "no Find Next in the find box"
wait_for 10 follows "$WORD" 0 || fail "the first Find Next after the provider's row did not find '$WORD' on the laws page: $(selection)"
echo "ok: the provider's row opened the laws' find box with '$WORD', and Find Next found it"

# ---- The reader covered by another window, then minimised, its find box
# open. ActivateResult carries only the shell's timestamp, no token, so GNOME
# would refuse the reader the focus; the match must be shown and the window
# brought forward, the box with it.
# reader_state: [focused, minimised] of the reader's main window.
reader_state() {
    gnome_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() == $PROGRAM_PID
        && /$TITLE_PATTERN/.test(w.get_title())).map(w => [w.has_focus(), w.minimized])"
}
reader_is() { [ "$(reader_state | tr -d ' ')" = "[[$1,$2]]" ]; }
focus_window() {
    gnome_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() == '$1')
        .forEach(w => { w.move_frame(true, 20, 60); Main.activateWindow(w, global.display.get_current_time_roundtrip()); })" >/dev/null
}
launcher_focused() { [ "$(gnome_eval 'global.display.focus_window ? global.display.focus_window.get_title() : null')" = '"launcher"' ]; }
shows_match() { /usr/bin/python3 "$HERE/atspi_state.py" shows "$PROGRAM_PID" "$1" "$2" 2>>"$E2E_TMP/atspi.log"; }
# activate WORD: the overview's first result for WORD, activated as the shell does.
activate() {
    local attempt chosen
    gnome_eval "Main.overview.show()" >/dev/null
    for attempt in 1 2 3; do
        gnome_eval "Main.overview.searchEntry.grab_key_focus(); Main.overview.searchEntry.set_text('');
            Main.overview.searchEntry.set_text('$1'); $SEARCHED = $PROVIDER; true" >/dev/null
        # (after a reload of the providers, typing again shows the rows)
        wait_for 20 has_results || continue
        chosen=$(gnome_eval "(p => p !== $PROVIDER || !p.display.getFirstResult() ? null
            : (r => { r.activate(); return r.metaInfo.id; })(p.display.getFirstResult()))($SEARCHED)") ||
            fail "the shell could not activate the first result for '$1'"
        [ "$chosen" = null ] || return 0
    done
    fail "no result to activate for '$1' (shown: $(shown), reloads of the providers: $(reloads))"
}
start_launcher
cover() {
    focus_window launcher
    wait_for 10 launcher_focused || fail "the launcher did not take the focus"
}
f3() { gnome_key 0xffc0; }
box_focused() {
    [ "$(gnome_eval 'global.display.focus_window ? global.display.focus_window.get_title() : null')" = '"Найти"' ]
}
# box_back CASE WORD: the find box on the screen (GNOME hides a dialog of a
# minimised window without minimising it), holding WORD.
box_back() {
    box_state() {
        gnome_eval "global.get_window_actors().filter(a => a.meta_window.get_pid() == $PROGRAM_PID
            && a.meta_window.get_title() == 'Найти').map(a => [a.visible && a.meta_window.showing_on_its_workspace(),
            a.meta_window.minimized])"
    }
    [ "$(box_state)" = "[[true,false]]" ] || fail "$1: the find box is not back with the window: $(box_state)"
    wait_for 10 box_holds "$2" || fail "$1: the find box holds $(box), not '$2'"
}
check_result_brings_back activate reader_state f3 box_back cover

# A result found by another form of its word selects the form the law writes,
# as the find box would have found it.
activate штатах
wait_for 30 shows_match штате "$(LC_ALL=C.UTF-8 "$BINARY" --find штатах)" ||
    fail "the result for 'штатах' does not select 'штате' in the first law: $(selection)"
echo "ok: the result for 'штатах' selected 'штате' in its law"

# Nothing from the provider or the reader on the bus's output but the bus's
# own lines about what it started.
if grep -E "^(Q|qt\.|mysletka)" "$E2E_TMP/bus.log"; then
    fail "the provider or the reader printed warnings"
fi
echo "PASS: GNOME overview search"
