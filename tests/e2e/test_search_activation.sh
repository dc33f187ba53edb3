#!/usr/bin/env bash
# A result of the desktop's search, activated on a real X desktop: the bus
# starts the installed reader, which shows the laws page with the match
# selected, and the first F3 goes on to the word's next occurrence; activated
# again while it runs, it goes to another match; and the find box opens with
# the words typed. Driven as GNOME Shell and KRunner call
# the installed provider, on a private session bus that finds the installed
# service files.
source "$(dirname "$0")/lib.sh"
require_tools xclip dbus-daemon import gdbus
require_python_modules /usr/bin/python3 dbus
BUILD=$2
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}

cmake --install "$BUILD" --prefix "$E2E_TMP/prefix" >"$E2E_TMP/install.log" || fail "install"
E2E_OWN_SESSION=0
start_desktop
cat >"$E2E_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$E2E_TMP/bus</listen>
  <servicedir>$E2E_TMP/prefix/share/dbus-1/services</servicedir>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>
CONF
# What the bus starts gets this desktop's display, as a session's bus would.
dbus-daemon --config-file="$E2E_TMP/bus.conf" --nofork --nopidfile >"$E2E_TMP/program.log" 2>&1 &
E2E_PIDS+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_TMP/bus
wait_for 10 test -S "$E2E_TMP/bus" || fail "the private bus did not start"

# call METHOD ARGS...: one call of the provider, by the names in its key file.
call() {
    /usr/bin/python3 - "$E2E_TMP/prefix" "$@" <<'PY'
import configparser, dbus, json, os, sys
prefix, method, args = sys.argv[1], sys.argv[2], [json.loads(a) for a in sys.argv[3:]]
ini = configparser.ConfigParser()
ini.read(prefix + "/share/gnome-shell/search-providers/" + os.environ["MYSLETKA_APP_ID"] + ".search-provider.ini")
ini = ini["Shell Search Provider"]
bus = dbus.SessionBus()
provider = bus.get_object(ini["BusName"], ini["ObjectPath"])
result = provider.get_dbus_method(method, "org.gnome.Shell.SearchProvider2")(*args)
if result is not None:
    print(json.dumps([str(r) for r in result]))
PY
}
reader_pid() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:"$APP_ID" 2>/dev/null |
        awk '/uint32/ { print $2 }'
}

ids=$(call GetInitialResultSet '["медведя", "СФОТОГРАФИРОВАТЬ"]')
first=$(/usr/bin/python3 -c 'import json,sys; r = json.loads(sys.argv[1]); assert len(r) == 1; print(r[0])' "$ids") ||
    fail "the query gave $ids"
# A query never asks for the reader: the bus, which logs every start it makes,
# has started nothing but the provider (the provider's call would have reached
# the bus before its answer did).
[ -z "$(main_window)" ] || fail "a query opened a window"
! grep -qF "Activating service name='$APP_ID'" "$E2E_TMP/program.log" ||
    fail "a query started the reader"
# The reader's name is one the bus starts the reader for, as a D-Bus-activatable
# program's: a message that asks for no window (a Ping, a bus browser's look)
# starts it without one, and it ends by itself when nothing asks.
gdbus call --session --dest "$APP_ID" --object-path / \
    --method org.freedesktop.DBus.Peer.Ping >/dev/null || fail "the reader's name did not answer a Ping"
pinged=$(reader_pid)
[ -n "$pinged" ] || fail "the Ping started no reader"
gdbus introspect --session --dest "$APP_ID" --object-path "/${APP_ID//.//}" >/dev/null ||
    fail "the reader did not answer an introspection"
[ -z "$(main_window)" ] || fail "a Ping opened the reader's window"
wait_for 30 sh -c "! kill -0 $pinged 2>/dev/null" || fail "the reader started by a Ping did not end by itself"
[ -z "$(reader_pid)" ] || fail "the reader's name is still held"
echo "ok: a Ping started the reader without a window, and it ended by itself"

call ActivateResult "\"$first\"" '["медведя"]' 0
wait_for 30 main_window || fail "the activation showed no reader"
MAIN_WINDOW=$(main_window)
E2E_PIDS+=("$(reader_pid)")
read -r x y w h < <(window_geometry "$MAIN_WINDOW")
CX=$((x + 4)) CY=$((y + 23))

# The laws view has the focus and the match selected: copy it.
copied() {
    xdotool windowactivate --sync "$MAIN_WINDOW" 2>/dev/null || true
    xclip -selection clipboard -i </dev/null
    xdotool key ctrl+c
    wait_for 5 sh -c '[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]' || true
    xclip -o -selection clipboard 2>/dev/null
}
sel=$(copied)
[ "$sel" = "медведя" ] || fail "the reader selected '$sel', not the match"
screenshot "$E2E_TMP/activated.png"
box=$(selection_box "$E2E_TMP/activated.png" "$CX" "$CY" 407 241)
[ -n "$box" ] || fail "no selection in sight on the laws view"
echo "ok: activated: the reader started on the laws page, '$sel' selected at $box"
[ -n "${E2E_SHOT:-}" ] && cp "$E2E_TMP/activated.png" "$E2E_SHOT"

# The first key goes on from the match, as the find box would: F3 selects the
# law's second "медведя", further on, though the box was never opened.
xdotool key F3
moved() {
    screenshot "$E2E_TMP/f3.png"
    local now
    now=$(selection_box "$E2E_TMP/f3.png" "$CX" "$CY" 407 241)
    [ -n "$now" ] && [ "$now" != "$box" ]
}
wait_for 10 moved || fail "the first F3 did not move the selection from $box"
[ -z "$(xdotool search --onlyvisible --name '^Найти$' 2>/dev/null)" ] || fail "the first F3 opened the find box"
sel=$(copied)
[ "$sel" = "медведя" ] || fail "the first F3 selected '$sel', not the next match"
echo "ok: the first F3 selected the next '$sel' at $(selection_box "$E2E_TMP/f3.png" "$CX" "$CY" 407 241)"

# Again while it runs: another law, no second reader. Its first law writes
# another form of the word: that form is selected.
pid=$(reader_pid)
ids=$(call GetInitialResultSet '["фальшиво"]')
second=$(/usr/bin/python3 -c 'import json,sys; print([i for i in json.loads(sys.argv[1]) if i.startswith("laws:")][0])' "$ids")
call ActivateResult "\"$second\"" '["фальшиво"]' 0
wait_for 10 sh -c '[ "$(xclip -selection clipboard -i </dev/null; xdotool key ctrl+c; sleep 0.2; xclip -o -selection clipboard)" = фальшивые ]' ||
    fail "the second activation did not select the form the law writes"
[ "$(reader_pid)" = "$pid" ] || fail "a second reader started"
echo "ok: activated again in the running reader"

# LaunchSearch: the find box, holding the words.
call LaunchSearch '["медведь", "закон"]' 0
find_box() { xdotool search --onlyvisible --name '^Найти$' 2>/dev/null | head -n1 | grep .; }
wait_for 10 find_box || fail "LaunchSearch opened no find box"
xdotool windowactivate --sync "$(find_box)" 2>/dev/null || true
xdotool key ctrl+a ctrl+c
wait_for 5 sh -c '[ "$(xclip -o -selection clipboard 2>/dev/null)" = "медведь закон" ]' ||
    fail "the find box holds '$(xclip -o -selection clipboard 2>/dev/null)'"
echo "ok: LaunchSearch opened the find box with the words"
# The reader and the provider write to the bus daemon's output, which holds the
# daemon's own notes on what it started (and, in a container, its fd limit);
# dbus 1.16 names its process by a pidfd as well.
PROGRAM_LOG_ALLOWED+=(
    "dbus-daemon\[[0-9]+\]: \[session uid=[0-9]+ pid=[0-9]+( pidfd=[0-9]+)?\] (org\.freedesktop\.DBus\.Error\.AccessDenied: Failed to set fd limit to [0-9]+: Operation not permitted|Activating service name='[^']*' requested by .*|Successfully activated service '[^']*')"
)
check_program_log

kill -TERM "$pid"
no_main_window() { [ -z "$(main_window)" ]; }
wait_for 10 no_main_window || fail "the reader's window stayed after SIGTERM"

# On a bus that refuses the reader its name, a start runs on its own: its
# call to a running reader never has the bus start the reader's service, so
# one start is one reader.
sed -e "s|$E2E_TMP/bus<|$E2E_TMP/refusing-bus<|" \
    -e "s|<allow own=\"\\*\"/>|<allow own=\"*\"/><deny own=\"$APP_ID\"/>|" \
    "$E2E_TMP/bus.conf" >"$E2E_TMP/refusing.conf"
grep -q 'deny own' "$E2E_TMP/refusing.conf" || fail "no refusing bus configuration"
dbus-daemon --config-file="$E2E_TMP/refusing.conf" --nofork --nopidfile >"$E2E_TMP/refusing.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 10 test -S "$E2E_TMP/refusing-bus" || fail "the refusing bus did not start"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_TMP/refusing-bus
on_refusing_bus() {
    local pid
    for pid in $(pgrep -x mysletka); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
            grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" && echo "$pid"
    done
}
"$E2E_TMP/prefix/bin/mysletka" >"$E2E_TMP/refused.log" 2>&1 &
REFUSED=$!
E2E_PIDS+=("$REFUSED")
wait_for 30 main_window || fail "refused its name, the reader showed no window"
[ "$(on_refusing_bus)" = "$REFUSED" ] || fail "readers on the refusing bus: $(on_refusing_bus | tr '\n' ' ')"
! grep -qF "Activating service name='$APP_ID'" "$E2E_TMP/refusing.log" ||
    fail "the start had the bus start another reader: $(cat "$E2E_TMP/refusing.log")"
check_program_log "$E2E_TMP/refused.log"
echo "ok: refused its name, one start is one reader"
echo "PASS: search activation"
