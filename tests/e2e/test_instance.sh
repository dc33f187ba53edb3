#!/usr/bin/env bash
# A second start in the same desktop session brings the running program back
# and ends with status 0: from the notification area (the window returns where
# it was, active, with its taskbar entry) and from under another window. Without
# a session bus every start runs on its own. Runs on a private session bus that
# has no StatusNotifierWatcher, so Qt keeps icewm's XEmbed tray.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
BINARY=$1
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}
require_tools gdbus

start_desktop

start_program "$BINARY"
MAIN=$MAIN_WINDOW
read -r x y w h < <(window_geometry "$MAIN")
START_GEOMETRY="$x $y $w $h"

# The programs started from this test: those on our display.
our_programs() {
    local pid
    for pid in $(pgrep -x mysletka); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
    done
}
active_window() { xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }'; }
is_active() { [ "$(active_window)" = "$(printf '0x%x' "$1")" ]; }
# Window ids from the bottom of the stack to the top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ','; }
on_top_of() { # on_top_of A B: A lies above B
    stacking | tr ' ' '\n' | awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" \
        '$1 == a { pa = NR } $1 == b { pb = NR } END { exit !(pa && pb && pa > pb) }'
}

# second_start [VAR=VALUE...]: starts the program again, with those variables;
# it must end by itself within a few seconds, with status 0 (timeout's 124
# means it stayed).
second_start() {
    local started status=0
    started=$(date +%s%N)
    timeout 10 env "$@" "$BINARY" >>"$E2E_TMP/second.log" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "the second start ended with status $status"
    echo "the second start ended after $((($(date +%s%N) - started) / 1000000)) ms"
}

# From the notification area: the caption's minimise button.
click_minimise
wait_for 10 sh -c "! xwininfo -id $MAIN | grep -q IsViewable" || fail "the minimise button did not hide the window"
# The icon went to icewm's XEmbed tray: the session bus did not change the kind of tray.
wait_for 10 embedded_icons_are 1 ||
    fail "no icon in icewm's XEmbed notification area"
in_client_list && fail "the window stayed on the window manager's list"

second_start
wait_for 10 window_is_mapped "$MAIN" || fail "the window did not come back from the tray"
[ "$(window_geometry "$MAIN")" = "$START_GEOMETRY" ] ||
    fail "back at $(window_geometry "$MAIN"), was $START_GEOMETRY"
state=$(xprop -id "$MAIN" WM_STATE _NET_WM_STATE)
grep -q "window state: Normal" <<<"$state" || fail "back but not in normal state: $state"
wait_for 5 is_active "$MAIN" || fail "back but not active (active: $(active_window))"
wait_for 5 in_client_list || fail "back without a taskbar entry"
skips_taskbar && fail "back but still skips the taskbar: $state"
wait_for 5 embedded_icons_are 0 ||
    fail "the icon stayed in the notification area"
[ "$(our_programs)" = "$PROGRAM_PID" ] || fail "processes now: $(our_programs | tr '\n' ' '), expected $PROGRAM_PID"
screenshot "$E2E_TMP/back-from-tray.png"

# From under another window.
xmessage -geometry "+$((x + 20))+$((y + 20))" -name cover "a window over the reader" &
E2E_PIDS+=($!)
wait_for 10 xdotool search --onlyvisible --name '^cover$' || fail "the covering window did not show"
COVER=$(xdotool search --onlyvisible --name '^cover$' | head -n1)
wait_for 5 is_active "$COVER" || xdotool windowactivate "$COVER"
wait_for 5 on_top_of "$COVER" "$MAIN" || fail "the covering window is not over the reader"
second_start
wait_for 5 on_top_of "$MAIN" "$COVER" || fail "the reader was not raised over the covering window: $(stacking)"
wait_for 5 is_active "$MAIN" || fail "the reader was raised but not activated (active: $(active_window))"
[ "$(our_programs)" = "$PROGRAM_PID" ] || fail "processes now: $(our_programs | tr '\n' ' ')"
screenshot "$E2E_TMP/raised.png"

# As a launcher asks it: org.freedesktop.Application's Activate from gdbus,
# with the platform data's keys spelt here as launchers spell them. A startup
# id is used: its "remove" message ends the launcher's busy feedback. One that
# is no string, or longer than any real one, is ignored, and the window comes
# forward all the same.
/usr/bin/python3 "$(dirname "$0")/startup_watch.py" >"$E2E_TMP/startup.log" 2>"$E2E_TMP/startup.err" &
WATCH=$!
E2E_PIDS+=("$WATCH")
wait_for 10 grep -qx ready "$E2E_TMP/startup.log" || fail "the startup-notification watcher did not start"
activate() {
    gdbus call --session --dest "$APP_ID" --object-path "/${APP_ID//.//}" \
        --method org.freedesktop.Application.Activate "$1" >/dev/null || fail "Activate($1) failed"
}
# activate_long KEY LENGTH: a string of that many characters under KEY.
activate_long() {
    /usr/bin/python3 -c 'import dbus, os, sys
bus = dbus.SessionBus()
app_id = os.environ["MYSLETKA_APP_ID"]
app = dbus.Interface(bus.get_object(app_id, "/" + app_id.replace(".", "/")), "org.freedesktop.Application")
app.Activate({sys.argv[1]: dbus.String("x" * int(sys.argv[2]))})' "$1" "$2" || fail "Activate with a long $1 failed"
}
covered_then() { # covered_then COMMAND...: covers the reader, runs it, the reader comes forward
    xdotool windowactivate "$COVER" windowraise "$COVER" 2>/dev/null || true
    wait_for 5 on_top_of "$COVER" "$MAIN" || fail "the covering window is not over the reader: $(stacking)"
    "$@"
    wait_for 5 on_top_of "$MAIN" "$COVER" || fail "$* did not raise the reader: $(stacking)"
    wait_for 5 is_active "$MAIN" || fail "$* raised the reader without activating it"
}
removed() { grep -qxF "remove: ID=\"$1\"" "$E2E_TMP/startup.log"; }
covered_then activate "{'desktop-startup-id': <'mysletka-test-1_TIME1000'>}"
wait_for 5 removed mysletka-test-1_TIME1000 || fail "the startup id was not completed: $(cat "$E2E_TMP/startup.log")"
covered_then activate "{'desktop-startup-id': <int32 42>, 'activation-token': <uint32 7>}"
covered_then activate_long desktop-startup-id 1000000
# A last valid id: its message comes after any the ignored ones would have sent.
covered_then activate "{'desktop-startup-id': <'mysletka-test-2_TIME2000'>}"
wait_for 5 removed mysletka-test-2_TIME2000 || fail "the second startup id was not completed"
[ "$(grep -c '^remove: ' "$E2E_TMP/startup.log")" = 2 ] ||
    fail "ignored startup ids were completed: $(cut -c1-100 "$E2E_TMP/startup.log")"
echo "ok: Activate from gdbus: startup ids completed, ignored ones not sent"
# A second start from an X launcher, which hands it DESKTOP_STARTUP_ID: the
# running program completes that id. Its quote and backslash go escaped in the
# message, and it is longer than one piece.
covered_then second_start 'DESKTOP_STARTUP_ID=mysletka "second" start\1_TIME3000'
wait_for 5 removed 'mysletka \"second\" start\\1_TIME3000' ||
    fail "the second start's startup id was not completed: $(cat "$E2E_TMP/startup.log")"
[ "$(grep -c '^remove: ' "$E2E_TMP/startup.log")" = 3 ] ||
    fail "other startup messages than the second start's: $(cut -c1-100 "$E2E_TMP/startup.log")"
pieces=$(sed -n '$ s/^pieces //p' "$E2E_TMP/startup.err")
echo "ok: a second start's startup id completed (${pieces:-?} pieces in all)"
[ "$(our_programs)" = "$PROGRAM_PID" ] || fail "processes now: $(our_programs | tr '\n' ' ')"

click_exit
wait_program_exit 10 || fail "the exit button did not end the program"
check_program_log
check_program_log "$E2E_TMP/second.log"

# Without a session bus, every start runs on its own.
unset DBUS_SESSION_BUS_ADDRESS
start_program "$BINARY"
FIRST=$PROGRAM_PID
"$BINARY" >>"$E2E_TMP/second.log" 2>&1 &
SECOND=$!
E2E_PIDS+=("$SECOND")
wait_for 20 sh -c "[ \$(xdotool search --onlyvisible --name '$TITLE_PATTERN' | wc -l) -ge 2 ]" ||
    fail "without a session bus the second start showed no window of its own"
kill -0 "$FIRST" && kill -0 "$SECOND" || fail "without a session bus a start ended"
echo "PASS: instance"
