# Shared helpers for the end-to-end tests: private headless desktops (an X
# server with icewm, which has a taskbar and a notification area; sway; GNOME
# Shell; KWin, and Plasma's shell on it), the program under test, and ways to
# look at them from outside. Source it from a test script; call start_desktop,
# start_sway, start_gnome or start_kwin.
set -euo pipefail

# The exit status CTest reads as "skipped" (SKIP_RETURN_CODE, tests/CMakeLists.txt).
E2E_SKIP=77

# require_tools COMMAND...: a test that lacks a tool it needs is skipped, not
# failed (./dev test installs them all).
require_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "SKIP: not installed: ${missing[*]}" >&2
    exit "$E2E_SKIP"
}

# require_python_modules PYTHON MODULE...: the same for a python and its modules.
require_python_modules() {
    local python=$1 module
    shift
    require_tools "$python"
    for module in "$@"; do
        "$python" -c "import $module" 2>/dev/null ||
            { echo "SKIP: not installed for $python: python module $module" >&2; exit "$E2E_SKIP"; }
    done
}

# The program's version and title, as CTest passes them from the build; read
# from project() in CMakeLists.txt when a script runs on its own.
if [ -z "${MYSLETKA_VERSION:-}" ]; then
    MYSLETKA_VERSION=$(sed -n 's/^project(mysletka VERSION \([0-9.]*\).*/\1/p' \
        "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
fi
export MYSLETKA_VERSION
export MYSLETKA_TITLE=${MYSLETKA_TITLE:-Мыслетка v$MYSLETKA_VERSION}
# The title as a pattern for a whole window name.
TITLE_PATTERN="${MYSLETKA_TITLE//./\\.}\$"

# What every test uses: the X server and the tools that find and inspect windows.
require_tools Xvfb xdpyinfo xdotool xprop xwininfo

E2E_TMP=$(mktemp -d /tmp/mysletka-e2e.XXXXXX)
E2E_PIDS=()
PROGRAM_PID=

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        import -window root "$E2E_TMP/failure.png" 2>/dev/null &&
            echo "screenshot at $E2E_TMP/failure.png" >&2 || true
    fi
    if [ -n "${WAYLAND_DISPLAY:-}" ] && command -v grim >/dev/null; then
        grim "$E2E_TMP/failure.png" 2>/dev/null && echo "screenshot at $E2E_TMP/failure.png" >&2 || true
    fi
    # Without the lines of a Wayland protocol trace (WAYLAND_DEBUG).
    [ -f "$E2E_TMP/program.log" ] && { echo "--- program output:" >&2;
        grep -v '^\[ *[0-9]*\.[0-9]*\] ' "$E2E_TMP/program.log" >&2 || true; }
    exit 1
}

# The accessibility bus that a test's own session bus started outlives that
# bus: end it with the test (E2E_OWN_SESSION=1).
stop_session_services() {
    local pid
    pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>/dev/null |
        awk '/uint32/ { print $2 }') || true
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
}

cleanup() {
    local pid
    [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null || true
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ "${E2E_OWN_SESSION:-0}" = 1 ]; then stop_session_services; fi
    wait 2>/dev/null || true
    if [ "${E2E_KEEP:-0}" != 1 ] && [ ! -f "$E2E_TMP/failure.png" ]; then rm -rf "$E2E_TMP"; fi
}
trap cleanup EXIT

# wait_for TIMEOUT_SECONDS COMMAND...: retries COMMAND until it succeeds.
wait_for() {
    local timeout=$1; shift
    local deadline=$((SECONDS + timeout))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

# Starts Xvfb on a free display and exports DISPLAY; sets E2E_XVFB_PID.
# E2E_SCREEN sets the screen (default 1024x768x24), e.g. for a scaled run.
_start_xvfb() {
    # Two servers starting at once may pick the same display; the loser exits,
    # so start again until ours is the one that answers.
    local attempt xvfb_pid
    for attempt in 1 2 3 4 5; do
        rm -f "$E2E_TMP/displayfd"
        exec 5> "$E2E_TMP/displayfd"
        Xvfb -displayfd 5 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp \
            >"$E2E_TMP/xvfb.log" 2>&1 &
        xvfb_pid=$!
        exec 5>&-
        if wait_for 20 test -s "$E2E_TMP/displayfd"; then
            export DISPLAY=":$(head -n1 "$E2E_TMP/displayfd")"
            sleep 0.3
            if kill -0 "$xvfb_pid" 2>/dev/null && wait_for 20 xdpyinfo &&
                kill -0 "$xvfb_pid" 2>/dev/null; then
                E2E_PIDS+=("$xvfb_pid")
                E2E_XVFB_PID=$xvfb_pid
                return 0
            fi
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        sleep "0.$RANDOM"
    done
    fail "Xvfb did not start: $(tail -n3 "$E2E_TMP/xvfb.log")"
}

# start_desktop [WITH_WM=1]: Xvfb on a free display, then icewm with its tray.
start_desktop() {
    local with_wm=${1:-1}
    _start_xvfb
    # Stay on the XEmbed tray: Qt would use a D-Bus tray if the bus of the
    # desktop running the tests had a notification host. A test's own bus
    # (session.sh) has none unless the test starts one, so it stays.
    [ "${E2E_OWN_SESSION:-0}" = 1 ] || unset DBUS_SESSION_BUS_ADDRESS
    export HOME="$E2E_TMP/home"
    mkdir -p "$HOME"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    [ "$with_wm" = 1 ] || return 0
    require_tools icewm
    # On a loaded machine the window manager (or the server under it) may not
    # come up the first time; try again before giving up.
    local attempt wm_pid
    for attempt in 1 2 3; do
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || _start_xvfb
        icewm >"$E2E_TMP/icewm.log" 2>&1 &
        wm_pid=$!
        # The window manager is up once it owns the EWMH check window.
        if wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
            E2E_PIDS+=("$wm_pid")
            # And the notification area once its selection has an owner.
            wait_for 20 sh -c 'xwininfo -root -tree | grep -qi tray' || true
            return 0
        fi
        kill "$wm_pid" 2>/dev/null || true
        echo "icewm did not start (attempt $attempt): $(tail -n3 "$E2E_TMP/icewm.log")" >&2
        # Seen once: a server that answers xdpyinfo and import, but not icewm.
        # Try the next attempt on a fresh server rather than the same one.
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    done
    fail "icewm did not start"
}

# start_program BINARY [ARGS...]: starts it and waits for its main window.
start_program() {
    "$@" >"$E2E_TMP/program.log" 2>&1 &
    PROGRAM_PID=$!
    wait_for 30 main_window || fail "the main window did not appear"
    MAIN_WINDOW=$(main_window)
}

# The main window's X id (the window whose title ends in the program's name).
main_window() {
    xdotool search --onlyvisible --name "$TITLE_PATTERN" 2>/dev/null | head -n1 | grep .
}

# The main window on the window manager's list (it has a taskbar entry), and
# asking to skip the taskbar.
in_client_list() { xprop -root _NET_CLIENT_LIST | tr -d ',' | grep -qw "$(printf '0x%x' "$MAIN_WINDOW")"; }
skips_taskbar() { xprop -id "$MAIN_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }

# The program's icon window in the XEmbed notification area (Qt makes a new one
# each time the icon shows; its tool tip is a window of the same class).
tray_icon() {
    xdotool search --onlyvisible --classname '^mysletka$' 2>/dev/null | grep -v "^$MAIN_WINDOW\$" |
        while read -r id; do
            xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP || echo "$id"
        done | head -n1 | grep .
}

# The icon's menu, open: a window of the program's on the root window (the
# icon is inside the notification area) that the window manager leaves alone
# (unlike the main window, which it manages), and no tool tip.
menu_window() {
    xdotool search --onlyvisible --classname '^mysletka$' 2>/dev/null | while read -r id; do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
        xwininfo -id "$id" -children | grep -q 'Parent window id: .*(the root window)' || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP || echo "$id"
    done | head -n1 | grep .
}
no_menu() { ! menu_window >/dev/null; }

# window_geometry ID: prints "X Y W H" of the window's outer edge on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

window_is_mapped() {
    xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"
}

# pixel_color X Y: "#RRGGBB" of the screen at that point.
pixel_color() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p'
}

screenshot() {
    import -window root "$1"
}

# The program prints nothing in normal use. What may show in its output comes
# from the desktop around it, each with where it comes from (extended regular
# expressions for whole lines); a test adds its own to PROGRAM_LOG_ALLOWED.
PROGRAM_LOG_ALLOWED=(
    # A Wayland protocol trace (WAYLAND_DEBUG), asked for by the Wayland test.
    '\[ *[0-9]+\.[0-9]+\] .*'
)

# check_program_log [LOG]: fails on any other line in the program's output
# (default: program.log). Internal xcb errors are named as such.
check_program_log() {
    local log=${1:-$E2E_TMP/program.log} unexpected
    [ -f "$log" ] || return 0
    if grep -q "qt.qpa.xcb: internal error" "$log"; then
        fail "the program reported xcb internal errors"
    fi
    unexpected=$(grep -vxE -f <(printf '%s\n' "${PROGRAM_LOG_ALLOWED[@]}") "$log" || true)
    [ -z "$unexpected" ] || fail "the program printed:
$unexpected"
}

program_alive() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
}

# wait_program_exit TIMEOUT: waits for the program to end; sets PROGRAM_STATUS.
wait_program_exit() {
    local timeout=$1
    wait_for "$timeout" sh -c "! kill -0 $PROGRAM_PID" || return 1
    PROGRAM_STATUS=0
    wait "$PROGRAM_PID" || PROGRAM_STATUS=$?
    PROGRAM_PID=
}

# type_text TEXT: types TEXT into the focused window. xdotool types a character
# missing from the keymap by rebinding a spare keycode for each keystroke, and a
# client that reads the keymap late then gets a wrong or no character: bind
# every such character to a free keycode once, before typing.
type_text() {
    require_tools xmodmap
    local text=$1 ch i=0 free
    free=($(xmodmap -pke | awk 'NF == 3 { print $2 }'))
    local -A bound=()
    for ((n = 0; n < ${#text}; n++)); do
        ch=${text:n:1}
        [[ $ch == [[:print:]] && $(printf '%d' "'$ch") -lt 128 ]] && continue
        [ -n "${bound[$ch]:-}" ] && continue
        [ $i -lt ${#free[@]} ] || fail "type_text: no free keycode left for '$ch'"
        xmodmap -e "keycode ${free[i]} = $(printf 'U%04X' "'$ch")"
        bound[$ch]=1
        i=$((i + 1))
    done
    xdotool type --delay 20 "$text"
}

# selection_box SHOT X Y W H: "W H X Y" of the part of the area drawn in the
# selection highlight colour (Qt's default Highlight), empty if none.
selection_box() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fuzz 8% \
        -fill black +opaque '#308CC6' -fill white -opaque '#308CC6' \
        -format '%@' info: 2>/dev/null | awk -F'[x+]' '$1 > 1 && $2 > 1 { print $1, $2, $3, $4 }'
}

# --- Wayland: sway on its headless backend --------------------------------

# _wayland_home: a home and runtime folder of the test's own, no X display.
_wayland_home() {
    unset DISPLAY
    export HOME="$E2E_TMP/home"
    mkdir -p "$HOME"
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# start_sway: a Wayland desktop with one 1024x768 output, for the program as a
# native Wayland client. sway refuses to run as root, so it runs as nobody with
# a runtime folder of its own; the test and the program stay root and reach it
# by its sockets' full paths. Exports WAYLAND_DISPLAY, SWAYSOCK and
# QT_QPA_PLATFORM=wayland. The seat has no pointer or keyboard of its own:
# press controls over AT-SPI, point with the virtual pointer (vpointer.c).
# Each argument is one more line of sway's configuration.
start_sway() {
    _wayland_home
    SWAY_DIR=$E2E_TMP/sway
    chmod 711 "$E2E_TMP"
    mkdir -m 700 "$SWAY_DIR"
    # sway frames a window that does not negotiate its decoration, as Qt's
    # frameless ones do not; desktops without server-side frames show none.
    # An activation with a valid token focuses the window, as on other desktops
    # (sway 1.7 only marks it urgent by default).
    printf '%s\n' 'output HEADLESS-1 resolution 1024x768 position 0 0' 'xwayland disable' \
        'default_border none' 'default_floating_border none' 'focus_follows_mouse no' \
        'focus_on_window_activation focus' "$@" >"$SWAY_DIR/config"
    chown -R nobody:nogroup "$SWAY_DIR"
    env -i PATH="$PATH" HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_DIR" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        setpriv --reuid=nobody --regid=nogroup --clear-groups sway -c "$SWAY_DIR/config" \
        >"$E2E_TMP/sway.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_for 20 sh -c "ls '$SWAY_DIR'/wayland-? '$SWAY_DIR'/sway-ipc.*.sock" ||
        fail "sway did not start: $(tail -n3 "$E2E_TMP/sway.log")"
    WAYLAND_DISPLAY=$(ls -d "$SWAY_DIR"/wayland-? | head -n1)
    SWAYSOCK=$(ls "$SWAY_DIR"/sway-ipc.*.sock | head -n1)
    export WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM=wayland
    wait_for 10 swaymsg -t get_outputs || fail "sway does not answer"
}

# sway's windows (the tree's nodes with a process), one a line, tab-separated:
# visible, focused (True/False), x, y, width, height, app id, title.
_sway_nodes() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for n in walk(json.load(sys.stdin)):
    if n.get("pid"):
        r = n["rect"]
        print(n.get("visible"), n.get("focused"), r["x"], r["y"], r["width"], r["height"],
              n.get("app_id"), n.get("name") or "", sep="\t")'
}

# sway_window TITLE_REGEX: "X Y W H APP_ID" of the first shown window whose
# title matches; fails when there is none.
sway_window() {
    _sway_nodes | awk -F'\t' -v re="$1" '$1 == "True" && $8 ~ re { print $3, $4, $5, $6, $7; found = 1; exit }
        END { exit !found }'
}

# The title of the window that has the keyboard focus, empty if none.
sway_focused() {
    _sway_nodes | awk -F'\t' '$2 == "True" { print $8; exit }'
}

# wayland_trace_at [LOG]: sets WL_AT to what joins an interface to its object id
# in the program's WAYLAND_DEBUG trace (default: program.log), read from the
# trace's first request: "@" (libwayland up to 1.22: wl_display@1), "#" (1.23:
# wl_display#1). Fails on a trace in neither form, where a count of requests
# would find none and prove nothing.
wayland_trace_at() {
    local log=${1:-$E2E_TMP/program.log} first
    first=$(grep -m1 -o ' -> wl_display.1\.' "$log" 2>/dev/null) || true
    case "$first" in
    *'wl_display@1.') WL_AT=@ ;;
    *'wl_display#1.') WL_AT='#' ;;
    *) fail "no Wayland protocol trace of a known form in $log: $(grep -m3 '^\[' "$log" 2>/dev/null)" ;;
    esac
}

# start_wayland_program BINARY [ARGS...]: starts it and waits for its main window.
start_wayland_program() {
    "$@" >"$E2E_TMP/program.log" 2>&1 &
    PROGRAM_PID=$!
    wait_for 30 sway_window "$TITLE_PATTERN" || fail "the main window did not appear on sway"
}

# selection_owned NAME: succeeds while some client owns the X selection NAME
# (a compositing manager owns _NET_WM_CM_S<screen>).
selection_owned() {
    /usr/bin/python3 -c '
import ctypes, ctypes.util, sys
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
owned = display and x11.XGetSelectionOwner(display, x11.XInternAtom(display, sys.argv[1].encode(), 0))
sys.exit(0 if owned else 1)' "$1"
}

# --- Written once for several scripts: the main window's buttons, the XEmbed
# tray's embedded icons, the stand-in D-Bus notification host ---------------

# main_window_click X Y [XDOTOOL_STEP...]: a click at a point of the main window
# where it is now, in design pixels from its outer top-left corner (times
# QT_SCALE_FACTOR), then the further xdotool steps.
main_window_click() {
    local s=${QT_SCALE_FACTOR:-1} wx wy
    read -r wx wy _ _ < <(window_geometry "$MAIN_WINDOW")
    xdotool mousemove $((wx + $1 * s)) $((wy + $2 * s)) click 1 "${@:3}"
}
# The caption's minimise button: 16x14 at window (377,6).
click_minimise() { main_window_click $((377 + 8)) $((6 + 7)) "$@"; }
# The exit button, bottom right of the toolbar: client area (352,269) + (28,25).
click_exit() { main_window_click $((4 + 352 + 28)) $((23 + 269 + 25)) "$@"; }

# How many icons icewm's XEmbed notification area holds.
embedded_icons() { xwininfo -root -tree | grep -c '"YXTrayEmbedder"' || true; }
embedded_icons_are() { [ "$(embedded_icons)" = "$1" ]; }

# The stand-in D-Bus notification host (sni_host.py) on the test's session bus.
SNI_HOST_SCRIPT="$(dirname "${BASH_SOURCE[0]}")/sni_host.py"
sni_host() { /usr/bin/python3 "$SNI_HOST_SCRIPT" "$@"; }
start_sni_host() {
    # Not through the function: the id kept must be the host's own.
    /usr/bin/python3 "$SNI_HOST_SCRIPT" serve "$E2E_TMP/host.log" &
    E2E_PIDS+=("$!")
    wait_for 10 grep -qx ready "$E2E_TMP/host.log" || fail "the stand-in notification host did not start"
}
sni_registered() { grep -c '^registered ' "$E2E_TMP/host.log" || true; }
sni_unregistered() { grep -c '^unregistered ' "$E2E_TMP/host.log" || true; }
sni_unregistered_is() { [ "$(sni_unregistered)" = "$1" ]; }
# The items the host lists now; a host that does not answer fails the test.
sni_items() {
    local listed
    listed=$(sni_host items) || fail "the stand-in notification host did not answer"
    grep -c . <<<"$listed" || true
}
# sni_calls_change_nothing STILL_HIDDEN: the host's secondary activation and
# context menu leave the window in the tray (STILL_HIDDEN, a command, says so)
# and the program running. Each call returns once the program has handled it;
# a property read after it, answered in order, is the harmless event that shows
# everything before it has been handled.
sni_calls_change_nothing() {
    local method
    for method in SecondaryActivate ContextMenu; do
        sni_host call "$method" || fail "$method on the item failed"
        sni_host ping || fail "the item did not answer after $method"
        "$1" || fail "$method on the item changed something: $(sni_items) items"
        program_alive || fail "$method on the item ended the program"
    done
}

# --- Activation tokens ------------------------------------------------------

# start_launcher: the launcher of token_launcher.py (a GTK window that obtains
# tokens as GTK programs do) as the coprocess LAUNCHER; waits until it shows.
start_launcher() {
    require_python_modules /usr/bin/python3 gi
    coproc LAUNCHER { NO_AT_BRIDGE=1 exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/token_launcher.py" \
        2>"$E2E_TMP/launcher.log"; }
    E2E_PIDS+=("$LAUNCHER_PID")
    local reply
    read -r -t 20 reply <&"${LAUNCHER[0]}" && [ "$reply" = mapped ] ||
        fail "the launcher did not show: $(cat "$E2E_TMP/launcher.log")"
}

# launcher_read WORD: the launcher's next line must begin with WORD; sets
# LAUNCHER_SAID to the rest. (A coprocess's pipes are not there in a subshell.)
launcher_read() {
    local word
    read -r -t 20 word LAUNCHER_SAID <&"${LAUNCHER[0]}" || fail "the launcher did not answer"
    [ "$word" = "$1" ] || fail "the launcher said '$word $LAUNCHER_SAID', not $1"
}

# launcher_token: sets TOKEN to a token the launcher obtains now (empty when refused).
launcher_token() {
    echo token >&"${LAUNCHER[1]}"
    launcher_read token
    TOKEN=$LAUNCHER_SAID
}

# start_again VAR=VALUE...: starts the program again with those launch
# variables (and no others); it must hand over and end with status 0 within 10 s.
start_again() {
    local status=0
    env -u XDG_ACTIVATION_TOKEN -u DESKTOP_STARTUP_ID "$@" timeout 10 "$BINARY" \
        >>"$E2E_TMP/second.log" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "the second start ($*) ended with status $status"
    [ -s "$E2E_TMP/second.log" ] && fail "the second start printed: $(cat "$E2E_TMP/second.log")"
    return 0
}

# The running programs started on this Wayland display, one pid a line. (Its
# name alone may be another test's too, in a runtime folder of its own.)
wayland_programs() {
    local pid
    for pid in $(pgrep -x mysletka); do
        # (a start that is just ending may be gone by now)
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null |
            grep -xF -e "WAYLAND_DISPLAY=$WAYLAND_DISPLAY" -e "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" | grep -c . |
            grep -qx 2 && echo "$pid"
    done
}

# --- Wayland: GNOME Shell 43 and KWin 5.27, headless -------------------------

# start_gnome: GNOME Shell headless on one 1024x768 virtual monitor, on the
# test's session bus, with its overview hidden; exports WAYLAND_DISPLAY and
# QT_QPA_PLATFORM=wayland. A test-only extension puts the shell in unsafe mode
# for gnome_eval. Skips (77) when the shell cannot start, unless CI=true.
start_gnome() {
    require_tools gnome-shell gdbus dbus-daemon
    require_python_modules /usr/bin/python3 dbus
    _wayland_home
    # In a container with /run/systemd/seats the shell asks logind on the system
    # bus, and aborts without it: give it a private, empty one.
    dbus-daemon --session --nofork --address="unix:path=$E2E_TMP/system_bus" \
        >"$E2E_TMP/system_bus.log" 2>&1 &
    E2E_PIDS+=("$!")
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_TMP/system_bus"
    local extension="$HOME/.local/share/gnome-shell/extensions/mysletka-test@example.org"
    mkdir -p "$extension"
    # The shell loads only an extension that names its major version; from 45
    # on, an extension is an ES module whose default export is the extension.
    GNOME_SHELL_MAJOR=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
    [ -n "$GNOME_SHELL_MAJOR" ] || fail "no version from gnome-shell --version: $(gnome-shell --version 2>&1)"
    printf '%s\n' '{"uuid": "mysletka-test@example.org", "name": "Mysletka test",' \
        "\"description\": \"Lets the tests call Eval\", \"shell-version\": [\"$GNOME_SHELL_MAJOR\"]}" \
        >"$extension/metadata.json"
    if [ "$GNOME_SHELL_MAJOR" -ge 45 ]; then
        printf '%s\n' 'export default class { enable() { global.context.unsafe_mode = true; }' \
            'disable() { global.context.unsafe_mode = false; } }' >"$extension/extension.js"
    else
        printf '%s\n' 'function init() { return { enable() { global.context.unsafe_mode = true; },' \
            'disable() { global.context.unsafe_mode = false; } }; }' >"$extension/extension.js"
    fi
    # Set before the shell starts, so that what it launches has them too.
    export WAYLAND_DISPLAY=mysletka-gnome QT_QPA_PLATFORM=wayland
    gnome-shell --headless --wayland --no-x11 --virtual-monitor 1024x768 \
        --wayland-display mysletka-gnome >"$E2E_TMP/gnome-shell.log" 2>&1 &
    E2E_PIDS+=("$!")
    if ! wait_for 60 gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Get org.gnome.Shell ShellVersion; then
        desktop_unavailable "GNOME Shell did not start: $(tail -n3 "$E2E_TMP/gnome-shell.log")"
    fi
    # gnome-extensions enable would ask the extension-prefs service, which
    # the shell's package does not start: ask the shell itself, again until the
    # shell has read its extensions.
    _gnome_unsafe() {
        gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
            --method org.gnome.Shell.Extensions.EnableExtension mysletka-test@example.org &&
            gnome_eval true
    }
    wait_for 30 _gnome_unsafe || fail "the shell does not run Eval (unsafe mode)"
    # GNOME starts in the overview, where no window has the focus; and its
    # banner for a session as root would cover the windows' tops. GNOME 48
    # opens the overview in its start-up animation, and a hide asked for
    # before that is lost: hide it once the start-up is over.
    _gnome_started() { [ "$(gnome_eval 'Main.layoutManager._startingUp')" = false ]; }
    wait_for 30 _gnome_started || fail "the shell's start-up does not end"
    _gnome_overview_hidden() {
        [ "$(gnome_eval 'Main.overview.hide(); Main.overview.visible || Main.overview.animationInProgress')" = false ]
    }
    wait_for 10 _gnome_overview_hidden || fail "the shell's overview does not hide"
    gnome_eval 'Main.messageTray.bannerBlocked = true;
        Main.messageTray.getSources().forEach(s => s.destroy())' >/dev/null
}

# gnome_eval JS: runs JS in GNOME Shell; prints its value as JSON.
gnome_eval() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gnome_shell.py" eval "$1"; }
# gnome_keyboard: makes the shell's virtual keyboard for gnome_key. Its first
# events are lost while the shell sets it up: make it well before the keys.
gnome_keyboard() {
    gnome_eval "global.mysletkaKeys = imports.gi.Clutter.get_default_backend().get_default_seat()
        .create_virtual_device(imports.gi.Clutter.InputDeviceType.KEYBOARD_DEVICE); true" >/dev/null
}
# gnome_key KEYSYM...: presses the keys (X key symbols: 0xffc0 is F3) in order
# and releases them in reverse, as a keyboard would, on the focused window.
gnome_key() {
    gnome_eval "(keys => { const C = imports.gi.Clutter; let t = imports.gi.GLib.get_monotonic_time();
        keys.forEach(k => global.mysletkaKeys.notify_keyval(t++, k, C.KeyState.PRESSED));
        keys.reverse().forEach(k => global.mysletkaKeys.notify_keyval(t++, k, C.KeyState.RELEASED));
        return true; })([$(IFS=,; echo "$*")])" >/dev/null
}
# gnome_screenshot FILE: the whole screen as a PNG.
gnome_screenshot() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gnome_shell.py" screenshot "$1"; }

# desktop_unavailable MESSAGE: a desktop that cannot start here skips the test,
# but fails it in CI (CI=true), where every desktop must run.
desktop_unavailable() {
    if [ "${CI:-}" = true ]; then fail "$1"; fi
    echo "SKIP: $1" >&2
    exit "$E2E_SKIP"
}

# start_kwin: KWin headless on a 1024x768 virtual output, on the test's session
# bus; exports WAYLAND_DISPLAY, QT_QPA_PLATFORM=wayland and KWIN_LOG (where
# KWin scripts print). Sets KWIN_MAJOR. Skips (77) when KWin cannot start,
# unless CI=true.
start_kwin() {
    require_tools kwin_wayland
    require_python_modules /usr/bin/python3 dbus
    _wayland_home
    # /usr/bin/kwin_wayland carries a file capability that a container refuses
    # to run: a copy of it (same file name, which KWin goes by) has none.
    mkdir -p "$E2E_TMP/kwin"
    cp /usr/bin/kwin_wayland "$E2E_TMP/kwin/kwin_wayland"
    KWIN_LOG=$E2E_TMP/kwin.log
    KWIN_MAJOR=$("$E2E_TMP/kwin/kwin_wayland" --version 2>/dev/null | sed -n 's/^kwin \([0-9]*\)\..*/\1/p')
    [ -n "$KWIN_MAJOR" ] || fail "no version from kwin_wayland --version"
    local output=(--virtual) session=()
    KWIN_OUTPUT_DISPLAY=
    if [ "$KWIN_MAJOR" -ge 6 ]; then
        # KWin grants a program the restricted protocols that its desktop
        # entry asks for (Plasma's shell: window management; a test's pointer:
        # fake input). KWin 6 finds the entries through Plasma 6's menu, which
        # a Plasma session names, as here.
        session=(XDG_MENU_PREFIX=plasma-)
        # KWin 6's virtual output composites with OpenGL only on a render
        # node; with QPainter, without one, it takes no screenshots. Then its
        # output is a window on an X server of the test's own, read from
        # there (a screen a little larger, so that X's pointer rests outside
        # KWin's window).
        if ! compgen -G '/dev/dri/renderD*' >/dev/null; then
            require_tools import xdotool
            E2E_SCREEN=1034x778x24 _start_xvfb
            KWIN_OUTPUT_DISPLAY=$DISPLAY
            xdotool mousemove 1030 774
            unset DISPLAY
            output=(--x11-display "$KWIN_OUTPUT_DISPLAY")
        fi
    fi
    export QT_QPA_PLATFORM=wayland
    env "${session[@]}" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 ${KWIN_OUTPUT_DISPLAY:+DISPLAY=$KWIN_OUTPUT_DISPLAY} \
        "$E2E_TMP/kwin/kwin_wayland" "${output[@]}" --width 1024 --height 768 --socket mysletka-kwin \
        --no-lockscreen >"$KWIN_LOG" 2>&1 &
    E2E_PIDS+=("$!")
    export WAYLAND_DISPLAY=mysletka-kwin KWIN_LOG
    if ! wait_for 60 kwin_script 'return true'; then
        desktop_unavailable "KWin did not start: $(tail -n3 "$KWIN_LOG")"
    fi
}

# kwin_script JS: runs JS (a function body) as a KWin script; prints what it
# returns as JSON.
kwin_script() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/kwin.py" "$KWIN_LOG" script "$1"; }
# kwin_screenshot FILE: the whole screen as a PNG (KWin's output).
kwin_screenshot() {
    if [ -n "$KWIN_OUTPUT_DISPLAY" ]; then
        DISPLAY=$KWIN_OUTPUT_DISPLAY import -window root -crop 1024x768+0+0 +repage "$1"
    else
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/kwin.py" "$KWIN_LOG" screenshot "$1"
    fi
}

# --- KDE Plasma's shell on that KWin -----------------------------------------

# start_plasmashell VPOINTER: Plasma's panel (task list and notification area,
# the host of D-Bus notification items) on the KWin of start_kwin, ready once
# its notification area hosts items and the panel shows. VPOINTER (vpointer.c)
# becomes a program KWin grants its fake input, for plasma_click.
start_plasmashell() {
    require_tools plasmashell dbus-update-activation-environment gdbus
    require_python_modules /usr/bin/python3 dbus pyatspi
    PLASMA_VPOINTER=$(realpath "$1")
    # KWin offers fake input only to a program a desktop entry names, by path.
    mkdir -p "$HOME/.local/share/applications"
    printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Test pointer' "Exec=$PLASMA_VPOINTER" \
        'NoDisplay=true' 'X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input' \
        >"$HOME/.local/share/applications/mysletka-test-pointer.desktop"
    # Plasma 6 comes with kded6, Plasma 5 with kded5.
    if gdbus call --session --dest org.freedesktop.DBus --object-path / \
        --method org.freedesktop.DBus.ListActivatableNames | grep -q "'org.kde.kded6'"; then
        PLASMA_MAJOR=6
    else
        PLASMA_MAJOR=5
    fi
    local kded=org.kde.kded$PLASMA_MAJOR session=()
    # Plasma 6's shell and what the bus starts for it also go by the kind of
    # session, as a Plasma session's start-up sets it.
    [ "$PLASMA_MAJOR" = 5 ] || session=(XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
        KDE_SESSION_VERSION="$PLASMA_MAJOR" XDG_MENU_PREFIX=plasma-)
    # What the bus starts for the shell (its activity daemon, kded) needs the
    # session's variables: without them the activity daemon aborts.
    dbus-update-activation-environment WAYLAND_DISPLAY QT_QPA_PLATFORM HOME XDG_RUNTIME_DIR \
        XDG_DATA_DIRS PATH "${session[@]}"
    # The watcher of notification items is a kded module that only a Plasma
    # session's start-up loads.
    gdbus call --session --dest "$kded" --object-path /kded --method "$kded.loadModule" \
        statusnotifierwatcher >/dev/null || fail "kded did not load the notification watcher"
    # The shell tells the session's splash screen it is up. Started by the bus,
    # the splash's stand-in waits a minute for a name that never comes, and
    # holds the test's output open that long: own the name instead.
    /usr/bin/python3 -c 'import dbus, signal, sys
dbus.SessionBus().request_name("org.kde.KSplash")
print("owned", flush=True)
signal.pause()' >"$E2E_TMP/ksplash.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_for 10 grep -qx owned "$E2E_TMP/ksplash.log" || fail "could not own the splash screen's name"
    # (a shell that fails here fails the test, rather than starting again)
    env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${session[@]}" plasmashell --no-respawn \
        >"$E2E_TMP/plasmashell.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_for 60 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/plasma.py" host ||
        desktop_unavailable "Plasma's shell did not start: $(tail -n3 "$E2E_TMP/plasmashell.log")"
    wait_for 30 plasma_panel || fail "Plasma's panel does not show"
}

# plasma_panel: succeeds while KWin lists Plasma's panel.
plasma_panel() { [ "$(kwin_script 'return windows().some(w => w.dock);')" = true ]; }

# plasma_task NAME: succeeds while Plasma's panel shows a button NAME (a task
# in the task list is called by its window's title).
plasma_task() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/plasma.py" task "$1"; }

# plasma_tray_item PID: "x y width height" on the screen of that program's item
# in Plasma's notification area (the panel's place from KWin, the item's place
# in the panel from the shell); fails while the panel shows none.
plasma_tray_item() {
    local item panel px py pw ph ix iy iw ih
    item=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/plasma.py" item "$1") || return 1
    panel=$(kwin_script 'const p = windows().filter(w => w.dock)[0]; if (!p) return "";
        const g = p.frameGeometry; return [g.x, g.y, g.width, g.height].join(" ");' | tr -d '"')
    [ -n "$panel" ] || return 1
    read -r px py pw ph <<<"$panel"
    read -r ix iy iw ih <<<"$item"
    [ "$ix" -ge 0 ] && [ "$iy" -ge 0 ] && [ $((ix + iw)) -le "$pw" ] && [ $((iy + ih)) -le "$ph" ] ||
        fail "the shell places the item at $item, outside its ${pw}x$ph panel"
    echo $((px + ix)) $((py + iy)) "$iw" "$ih"
}

# plasma_click X Y: a left click at that point of the screen, from KWin's fake input.
plasma_click() { "$PLASMA_VPOINTER" 1024 768 move "$1" "$2" click; }

# ---- A desktop search's result for a reader already running ---------------
# check_result_brings_back CHOOSE STATE F3 BOX COVER: with the reader covered
# (by COVER), then minimised with its own button, each time with its laws find
# box opened just before (a dialog of the window as it is), CHOOSE WORD picks
# that word's one result in the desktop's search; the reader must show the
# match and come forward, as the same process, as if its find box had just
# found the match: BOX CASE WORD checks the box (back with the window, holding
# WORD), and the first key, F3 (pressed by F3), selects WORD's next occurrence
# and leaves the keyboard in the reader's window. The caller defines reader_is
# FOCUSED MINIMISED, box_focused, shows_match WORD ENTRY and reader_pid; STATE
# prints the window's state for messages.
check_result_brings_back() {
    local choose=$1 state=$2 f3=$3 box=$4 cover=$5 case word after
    local here
    here=$(dirname "${BASH_SOURCE[0]}")
    for case in covered minimised; do
        if [ "$(/usr/bin/python3 "$here/atspi_state.py" box "$PROGRAM_PID" 2>/dev/null)" != "[]" ]; then
            /usr/bin/python3 "$here/atspi_do.py" "$PROGRAM_PID" press "Найти/Отмена" gone "Найти" ||
                fail "the find box did not close"
        fi
        /usr/bin/python3 "$here/atspi_do.py" "$PROGRAM_PID" press "$MYSLETKA_TITLE/Поиск в законах" window "Найти" ||
            fail "the laws' find box did not open"
        if [ "$case" = minimised ]; then
            /usr/bin/python3 "$here/atspi_do.py" "$PROGRAM_PID" press "$MYSLETKA_TITLE/Свернуть"
            wait_for 10 reader_is false true || fail "the minimise button did not minimise the reader: $($state)"
            word=аллигатора
        else
            "$cover"
            wait_for 10 reader_is false false || fail "the reader is not just covered: $($state)"
            word=кактус
        fi
        "$choose" "$word"
        wait_for 30 shows_match "$word" "$(LC_ALL=C.UTF-8 "$BINARY" --find "$word")" ||
            fail "$case: the reader does not show '$word'"
        _result_shown() { reader_is true false || reader_is false false; }
        wait_for 10 _result_shown || fail "$case: the reader stays minimised: $($state)"
        [ "$(reader_pid)" = "$PROGRAM_PID" ] || fail "$case: another reader answers"
        # Shown afresh as new windows, which the desktop focuses (with the
        # window only asking, it left the focus where it was, and a minimised
        # window so): the box, shown last, gets the keyboard.
        _in_front() { reader_is true false || box_focused; }
        wait_for 10 _in_front || fail "$case: neither the reader nor its find box is focused: $($state)"
        "$box" "$case" "$word"
        # The first key goes on from the match, to the word's next occurrence.
        after=$(/usr/bin/python3 "$here/atspi_state.py" selection "$PROGRAM_PID" |
            /usr/bin/python3 -c 'import json, sys; s = json.load(sys.stdin); print(s[1] + len(s[2]))')
        "$f3"
        _follows() { /usr/bin/python3 "$here/atspi_state.py" follows "$PROGRAM_PID" "$word" "$after"; }
        wait_for 10 _follows || fail "$case: the first F3 after the result did not select the next '$word': $(
            /usr/bin/python3 "$here/atspi_state.py" selection "$PROGRAM_PID")"
        wait_for 10 reader_is true false || fail "$case: after the find the reader's window has not the keyboard: $($state)"
        echo "ok: $case: the match shown, the reader in front, the box holding '$word', F3 goes on"
    done
}

# ---- The installed program in a session of its own --------------------------
# start_installed_session BUILD [NAME=VALUE...]: installs BUILD into
# $E2E_TMP/prefix (PREFIX) and sets up the session as a login would: its own
# HOME and runtime folder, XDG_DATA_DIRS led by the prefix, and a session bus
# that reads its service folders from there (its output in $E2E_TMP/bus.log).
# The NAME=VALUE pairs are exported before the bus starts, so that what the bus
# starts gets them too.
start_installed_session() {
    local build=$1
    shift
    cmake --install "$build" --prefix "$E2E_TMP/prefix" >"$E2E_TMP/install.log" || fail "install"
    PREFIX=$E2E_TMP/prefix
    export HOME="$E2E_TMP/home" XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -p "$HOME" && mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export XDG_DATA_DIRS="$PREFIX/share:/usr/share" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
    unset DISPLAY
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$E2E_TMP/bus" >"$E2E_TMP/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 test -S "$E2E_TMP/bus" || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_TMP/bus
    E2E_OWN_SESSION=1
}
