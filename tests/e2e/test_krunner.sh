#!/usr/bin/env bash
# The desktop search in KRunner (Plasma 5.27, 6.3) on KWin (headless), with the
# program installed into a temporary prefix that the session knows before
# KRunner starts (its share/ in XDG_DATA_DIRS, its D-Bus services on the
# session bus):
#  - KRunner finds the installed runner entry, and its first query makes the
#    bus start the provider (which did not run before);
#  - a word typed into KRunner lists the first entries holding it, in page
#    order (the terminal's `--find` gives the same entries), each row the
#    words around the match in two lines at most, under the page's name (the
#    category KRunner draws beside the first row of each page);
#  - a row chosen with the keyboard (Down, Enter) starts the reader through
#    the bus, on the laws page with that entry's match selected (AT-SPI), and
#    the first F3 there selects the word's next occurrence;
#  - the same with the reader running, covered by another window, and
#    minimised, its find box open: the match is shown, the window comes back,
#    focused, with the box (not left minimised) holding the word, and the
#    first F3 goes on from the match.
# usage: test_krunner.sh BINARY BUILD_DIR VPOINTER   (vpointer.c, for the keys)
source "$(dirname "$0")/lib.sh"
require_tools dbus-daemon gdbus krunner dbus-update-activation-environment
require_python_modules /usr/bin/python3 dbus pyatspi
BINARY=$1
BUILD=$2
KEYS=$3
HERE=$(cd "$(dirname "$0")" && pwd)
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}
WORD=штате
KEY_DOWN=108
KEY_ENTER=28
KEY_F3=61

# The session as a login would set it up; what the bus starts (KRunner's
# helpers, the provider, the reader) gets this environment.
start_installed_session "$BUILD"
[ -f "$PREFIX/share/krunner/dbusplugins/$APP_ID.desktop" ] || fail "no KRunner entry installed"
# KWin lets a program send key presses only when its desktop entry asks.
mkdir -p "$PREFIX/share/applications"
printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Key presses for the tests' 'NoDisplay=true' \
    "Exec=$(realpath "$KEYS")" 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input' \
    >"$PREFIX/share/applications/mysletka-test-keys.desktop"
start_kwin
# As Plasma's start does once KWin runs: what the bus starts finds the display.
dbus-update-activation-environment WAYLAND_DISPLAY QT_QPA_PLATFORM || fail "the bus took no environment"

owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path / \
        --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
# bus_pid NAME: the process owning that bus name.
bus_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null |
        sed -n 's/^(uint32 \([0-9]*\),)$/\1/p' | grep .
}
# KRunner's widgets reach the accessibility bus only when it is there at
# their start.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress \
    >/dev/null || fail "no accessibility bus"
# Baloo's file search, which has nothing to find here, writes Qt's warnings
# about KRunner 6's calls on the bus's output too: switch it off.
mkdir -p "$HOME/.config"
printf '%s\n' '[Plugins]' 'baloosearchEnabled=false' >"$HOME/.config/krunnerrc"
# Started before anything calls org.kde.krunner: a KRunner that the bus
# started would not have the test's display.
start_krunner() {
    krunner --daemon >>"$E2E_TMP/krunner.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_for 30 owned org.kde.krunner || desktop_unavailable "KRunner did not start: $(tail -n3 "$E2E_TMP/krunner.log")"
}
start_krunner
! owned "$APP_ID.SearchProvider" || fail "the provider runs before any query"

# kwin_window CAPTION_REGEX: [caption, active, minimised] of that window.
kwin_window() {
    kwin_script "return windows().filter(w => /$1/.test(w.caption))
        .map(w => [w.caption, w == activeWindow(), w.minimized]);"
}
krunner_rows() {
    /usr/bin/python3 "$HERE/atspi_state.py" rows "$(bus_pid org.kde.krunner)" 2>>"$E2E_TMP/atspi.log"
}
# query WORD COUNT: types WORD into KRunner (it shows its window) and waits
# until it lists COUNT rows.
query() {
    # KRunner 5.27 here now and then dies of a broken Wayland connection after
    # a run: start it again, as the bus would (but without its output).
    if ! owned org.kde.krunner; then
        echo "note: KRunner had ended: $(grep -c '^KCrash: crashing' "$E2E_TMP/krunner.log") crash(es) so far"
        start_krunner
    fi
    gdbus call --session --dest org.kde.krunner --object-path /App --method org.kde.krunner.App.query "$1" \
        >/dev/null || fail "KRunner took no query"
    # COUNT rows, the first one words of the first entry (with "any", of any:
    # KRunner 6 groups the rows by their category, the page).
    rows_are() {
        local first
        if [ "$ANY_NOW" = any ]; then first=$(LC_ALL=C.UTF-8 "$BINARY" --find "$WORD_NOW"); else first=$(entry "$WORD_NOW" 1); fi
        krunner_rows | /usr/bin/python3 -c 'import json, sys
rows, count, entry = json.load(sys.stdin), int(sys.argv[1]), " ".join(sys.argv[2].split())
sys.exit(0 if len(rows) == count and rows[0][0].strip("…") in entry else 1)' "$1" "$first"
    }
    WORD_NOW=$1 ANY_NOW=${3:-}
    wait_for 30 rows_are "$2" || { kwin_screenshot "$E2E_TMP/failure.png"; fail "KRunner lists $(krunner_rows) for '$1'"; }
    # (known by its process: KRunner 6's window has no caption)
    krunner_active() {
        [ "$(kwin_script "return activeWindow() ? activeWindow().pid : 0")" = "$(bus_pid org.kde.krunner)" ]
    }
    wait_for 10 krunner_active || fail "KRunner's window is not the active one: $(kwin_script \
        "return windows().map(w => [w.caption, w.pid, w == activeWindow()])")"
}

reader_pid() { bus_pid "$APP_ID"; }
reader_selection() { /usr/bin/python3 "$HERE/atspi_state.py" selection "$PROGRAM_PID" 2>/dev/null; }
# shows_match WORD ENTRY: the reader's laws view shows WORD selected in ENTRY.
shows_match() { /usr/bin/python3 "$HERE/atspi_state.py" shows "$PROGRAM_PID" "$1" "$2" 2>>"$E2E_TMP/atspi.log"; }
# entry WORD N: the Nth entry that `--find WORD` prints.
entry() { LC_ALL=C.UTF-8 "$BINARY" --find "$1" | awk -v RS= -v n="$2" 'NR == n'; }
reader_window() { kwin_window "^${TITLE_PATTERN%\$}\$"; }
# reader_is ACTIVE MINIMISED: the reader's one window is (not) active, (not) minimised.
reader_is() { [ "$(reader_window | tr -d ' ')" = "[[\"${MYSLETKA_TITLE// /}\",$1,$2]]" ]; }

# ---- A query: the provider started on demand, the first entries listed
LC_ALL=C.UTF-8 "$BINARY" --find "$WORD" >"$E2E_TMP/find.txt" || fail "--find $WORD failed"
query "$WORD" 15
ROWS=$(krunner_rows)
grep -q "Activating service name='$APP_ID.SearchProvider' requested by .*comm=\"krunner" "$E2E_TMP/bus.log" ||
    fail "KRunner's query did not make the bus start the provider"
# Every row shows a form of the word (штате, штат, штатах).
PYTHONPATH="$HERE" /usr/bin/python3 - "$ROWS" "$E2E_TMP/find.txt" штат <<'PY' || fail "KRunner's rows are not the first entries' words around the match"
import json, sys
from rowcheck import find_entries, row_fault
rows, word = json.loads(sys.argv[1]), sys.argv[3]
entries = find_entries(sys.argv[2])
want = entries[:15]  # KRunner lists fifteen rows at most
if len(rows) != len(want):
    sys.exit("FAIL: %d rows, expected %d: %s" % (len(rows), len(want), rows))
for i, ((name, description, height), entry) in enumerate(zip(rows, want)):
    fault = row_fault(i + 1, name, entry, word)
    if fault:
        sys.exit("FAIL: " + fault)
    # The page, as the category KRunner draws at the head of the page's rows.
    if description != "in category Дурацкие законы":
        sys.exit("FAIL: row %d is not under the laws page's name: %r" % (i + 1, description))
# Long laws all: each wraps to two lines, none to a third (a row of three
# lines is taller than the others).
if len({height for _, _, height in rows}) != 1:
    sys.exit("FAIL: the rows differ in height: %s" % [(name, height) for name, _, height in rows])
print("ok: %d rows, in page order, two lines each, under the page's name" % len(rows))
PY
kwin_screenshot "$E2E_TMP/krunner.png" || fail "no screenshot of KRunner"
if [ -n "${E2E_SHOT:-}" ]; then cp "$E2E_TMP/krunner.png" "$E2E_SHOT"; fi
! owned "$APP_ID" || fail "a query started the reader"

# ---- The third row chosen as a reader would: Down, Down, Enter
"$KEYS" 0 0 key $KEY_DOWN key $KEY_DOWN key $KEY_ENTER || fail "no key presses"
wait_for 30 reader_pid || fail "the activation started no reader"
PROGRAM_PID=$(reader_pid)
grep -q "Activating service name='$APP_ID' requested by" "$E2E_TMP/bus.log" || fail "the bus did not start the reader"
THIRD=$(entry "$WORD" 3)
# The form that entry writes, as the find box would have found it.
FORM=$(/usr/bin/python3 -c 'import re, sys; print(re.search(r"штат\w*", sys.argv[1].lower()).group(0))' "$THIRD")
wait_for 30 shows_match "$FORM" "$THIRD" || fail "the reader does not show the third entry's match, '$FORM': $(reader_selection)"
wait_for 10 reader_is true false || fail "the new reader is not the active window: $(reader_window)"
echo "ok: the third row shown in a new reader, focused"
# The first key goes on from the match: F3 selects the word's next occurrence,
# though the reader never had its find box open.
follows() { /usr/bin/python3 "$HERE/atspi_state.py" follows "$PROGRAM_PID" "$1" "$2" 2>>"$E2E_TMP/atspi.log"; }
after=$(reader_selection | /usr/bin/python3 -c 'import json, sys; s = json.load(sys.stdin); print(s[1] + len(s[2]))')
"$KEYS" 0 0 key $KEY_F3 || fail "no key presses"
wait_for 10 follows "$FORM" "$after" || fail "the first F3 in a reader started by a result did not select the next '$FORM': $(reader_selection)"
echo "ok: the first F3 selected the next '$FORM'"

# ---- The reader covered by another window, then minimised: a result comes
# with no token (KRunner's Run carries none), so KWin would refuse the reader
# the focus; the match must be shown and the window brought forward all the same.
# The find box open beside the reader comes back with it (KWin minimises it
# with the window), holding the word.
# Any form of a word: «медведь» lists every entry about bears, each row
# showing the form its entry writes (медведя); a row found by
# another form selects the form the law writes («аляска» selects «Аляске»).
BEARS=$(LC_ALL=C.UTF-8 "$BINARY" --find медведь | awk -v RS= 'END { print NR }')
[ "$BEARS" -gt 1 ] && [ "$BEARS" -lt 15 ] || fail "--find медведь: $BEARS entries"
query медведь "$BEARS" any
krunner_rows | /usr/bin/python3 -c 'import json, sys
rows, entries = json.load(sys.stdin), [" ".join(e.split()) for e in sys.argv[1].split("\n\n")]
bad = [name for name, _, _ in rows if "медвед" not in name.lower() or
       not any(name.strip("…") in e for e in entries)]
sys.exit("FAIL: rows not an entry'"'"'s words around a form of медведь: %s" % bad if bad else 0)' \
    "$(LC_ALL=C.UTF-8 "$BINARY" --find медведь)" || fail "KRunner's rows for 'медведь' do not show the forms"
query аляска "$(LC_ALL=C.UTF-8 "$BINARY" --find аляска | awk -v RS= 'END { print NR }')"
"$KEYS" 0 0 key $KEY_ENTER || fail "no key presses"
wait_for 30 shows_match аляске "$(entry аляска 1)" ||
    fail "the result for 'аляска' does not select 'Аляске' in the first law: $(reader_selection)"
echo "ok: медведь: $BEARS rows with its forms; the result for 'аляска' selected 'Аляске'"

start_launcher
cover() {
    kwin_script "windows().filter(w => w.caption == 'launcher').forEach(w => {
        w.frameGeometry = {x: 20, y: 20, width: w.frameGeometry.width, height: w.frameGeometry.height};
        activate(w); }); return true;" >/dev/null
    launcher_active() { [ "$(kwin_script "return activeWindow() ? activeWindow().caption : ''")" = '"launcher"' ]; }
    wait_for 10 launcher_active || fail "the launcher did not take the focus"
}
# choose_result WORD: WORD's one row in KRunner, taken with Enter.
choose_result() { query "$1" 1; "$KEYS" 0 0 key $KEY_ENTER || fail "no key presses"; }
f3() { "$KEYS" 0 0 key $KEY_F3 || fail "no key presses"; }
box_focused() { [ "$(kwin_script "return activeWindow() ? activeWindow().caption : ''")" = '"Найти"' ]; }
box() { /usr/bin/python3 "$HERE/atspi_state.py" box "$PROGRAM_PID" 2>>"$E2E_TMP/atspi.log"; }
box_holds() { [ "$(box)" = "[\"Найти\", \"$1\"]" ]; }
# box_back CASE WORD: the find box shown, not minimised, holding WORD.
box_back() {
    kwin_window '^Найти$' | /usr/bin/python3 -c 'import json, sys; w = json.load(sys.stdin); sys.exit(len(w) != 1 or w[0][2])' ||
        fail "$1: the find box is not back with the window: $(kwin_window '^Найти$')"
    wait_for 10 box_holds "$2" || fail "$1: the find box holds $(box), not '$2'"
}
check_result_brings_back choose_result reader_window f3 box_back cover

# Nothing from the provider or the reader on the bus's output.
if grep -E "^(Q|qt\.|mysletka)" "$E2E_TMP/bus.log"; then
    fail "the provider or the reader printed warnings"
fi
echo "PASS: KRunner search"
