#!/usr/bin/env bash
# The real program on a real X desktop: place, size, no taskbar button, no
# maximise, and the exit button ends it with status 0.
source "$(dirname "$0")/lib.sh"
require_tools convert import
BINARY=$1

start_desktop
start_program "$BINARY"

read -r x y w h < <(window_geometry "$MAIN_WINDOW")
[ "$x $y $w $h" = "237 138 417 346" ] || fail "main window at $x,$y size ${w}x$h, expected 237,138 417x346"

state=$(xprop -id "$MAIN_WINDOW" _NET_WM_STATE)
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || fail "not marked to skip the taskbar: $state"

actions=$(xprop -id "$MAIN_WINDOW" _NET_WM_ALLOWED_ACTIONS)
grep -q _NET_WM_ACTION_MAXIMIZE <<<"$actions" && fail "the window manager offers maximise: $actions"
grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions" || fail "the window manager offers no minimise: $actions"

# Page 1 shows lime text: some lime pixels inside the first view.
screenshot "$E2E_TMP/start.png"
lime=$(convert "$E2E_TMP/start.png" -crop "407x241+$((x + 4))+$((y + 23))" +repage \
       -fuzz 30% -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' -format '%[fx:mean]' info:)
awk -v m="$lime" 'BEGIN { exit !(m > 0.01) }' || fail "no lime text on page 1 (fraction $lime)"

click_exit
wait_program_exit 10 || fail "the exit button did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS"
check_program_log

# Alt+F4 from the window manager closes it as the close button does.
start_program "$BINARY"
xdotool windowactivate --sync "$MAIN_WINDOW" key alt+F4
wait_program_exit 10 || fail "Alt+F4 did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after Alt+F4"
check_program_log
echo "PASS: main window"
