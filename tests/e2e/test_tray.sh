#!/usr/bin/env bash
# The tray minimiser on a real desktop with a notification area: the caption's
# minimise button and the window manager's minimise both hide the window into
# an icon; clicks other than a double click change nothing; a double click
# brings the window back where it was, now with a taskbar entry; SIGTERM with
# the icon showing ends the program cleanly and takes the icon away.
source "$(dirname "$0")/lib.sh"
require_tools import
BINARY=$1

start_desktop
start_program "$BINARY"
MAIN=$MAIN_WINDOW
read -r x y w h < <(window_geometry "$MAIN")
START_GEOMETRY="$x $y $w $h"

no_tray_icon() { ! tray_icon >/dev/null; }
window_hidden() { ! window_is_mapped "$MAIN"; }
# Hidden to the tray: unmapped, off the window manager's list, icon showing.
in_tray() { window_hidden && ! in_client_list && tray_icon >/dev/null; }
tray_state() {
    local mapped=mapped listed=listed icon=none
    window_hidden && mapped=unmapped
    in_client_list || listed="not listed"
    icon=$(tray_icon) || icon=none
    echo "window $mapped, $listed by the window manager, icon $icon;" \
        "$(xprop -id "$MAIN" WM_STATE _NET_WM_STATE | tr -s '\n\t' '  ')"
}

# The icon stands inside icewm's notification area.
check_icon_in_tray() {
    local icon=$1 tray tx ty tw th ix iy iw ih
    tray=$(xwininfo -root -tree | awk '/"SystemTray"/ { print $1; exit }')
    [ -n "$tray" ] || fail "icewm shows no notification area"
    read -r tx ty tw th < <(window_geometry "$tray")
    read -r ix iy iw ih < <(window_geometry "$icon")
    [ $((ix + iw / 2)) -ge "$tx" ] && [ $((ix + iw / 2)) -lt $((tx + tw)) ] &&
        [ $((iy + ih / 2)) -ge "$ty" ] && [ $((iy + ih / 2)) -lt $((ty + th)) ] ||
        fail "icon at $ix,$iy ${iw}x$ih is not inside the notification area $tx,$ty ${tw}x$th"
}

# The program's windows that show, other than the main window, its icon and
# tool tips: a context menu would be one.
other_windows() {
    xdotool search --onlyvisible --classname '^mysletka$' 2>/dev/null |
        grep -v -e "^$MAIN\$" -e "^$(tray_icon)\$" | while read -r id; do
            xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP || echo "$id"
        done
}
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# Nothing changes, and no other window of the program shows, for 1.5 s after a
# click that must not restore. From a double click to the window on the screen
# took 0.3 to 0.5 s here (measured on a loaded machine): a program that waited
# out the double-click interval (400 ms) before acting on a single click would
# show it well within the watch.
stays_in_tray() {
    local what=$1 until=$(($(now_ms) + 1500))
    while [ "$(now_ms)" -lt $until ]; do
        in_tray || fail "a $what on the icon changed something: $(tray_state)"
        [ -z "$(other_windows)" ] || fail "a $what on the icon showed a window: $(other_windows)"
        sleep 0.05
    done
}

# Back from the tray: mapped where it was, normal (not iconic), icon gone.
check_restored() {
    wait_for 10 window_is_mapped "$MAIN" || fail "a double click on the icon did not bring the window back"
    wait_for 5 no_tray_icon || fail "the icon stayed after the restore"
    local geometry state
    geometry=$(window_geometry "$MAIN")
    [ "$geometry" = "$START_GEOMETRY" ] || fail "restored at $geometry, was $START_GEOMETRY"
    state=$(xprop -id "$MAIN" WM_STATE _NET_WM_STATE)
    grep -q "window state: Normal" <<<"$state" || fail "restored but not in normal state: $state"
    grep -q _NET_WM_STATE_HIDDEN <<<"$state" && fail "restored iconic: $state"
    # From the first restore on the program has a taskbar entry.
    wait_for 5 in_client_list || fail "no taskbar entry after the restore"
    skips_taskbar && fail "still skips the taskbar after the restore: $state"
    true
}

double_click_icon() {
    local icon
    icon=$(tray_icon) || fail "no icon to double-click"
    xdotool mousemove --window "$icon" 12 12 click --repeat 2 --delay 80 1
}

# At start: no taskbar entry.
skips_taskbar || fail "the window does not skip the taskbar at start"

# The caption strip's minimise button.
click_minimise
wait_for 10 in_tray || fail "the minimise button did not hide the window into the notification area: $(tray_state)"
ICON=$(tray_icon)
check_icon_in_tray "$ICON"
screenshot "$E2E_TMP/tray.png"

# The tip shows on hover (its text is checked by the gui tests; here we only
# see that Qt shows a tooltip window over the icon).
tooltip() {
    xdotool search --onlyvisible --classname '^mysletka$' 2>/dev/null | while read -r id; do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP; then echo "$id"; fi
    done | head -n1 | grep .
}
xdotool mousemove --window "$ICON" 10 10 sleep 0.2 mousemove --window "$ICON" 12 12
wait_for 10 tooltip || fail "no tip over the icon"
read -r tipx tipy tipw tiph < <(window_geometry "$(tooltip)")
import -window root -crop "${tipw}x${tiph}+$tipx+$tipy" "$E2E_TMP/tip.png"

xdotool mousemove --window "$ICON" 12 12 click 1
stays_in_tray "single click"
xdotool mousemove --window "$ICON" 12 12 click 3
stays_in_tray "right click"

double_click_icon
check_restored

# A minimise from the window manager goes to the tray as well.
xdotool windowminimize "$MAIN"
wait_for 10 in_tray || fail "the window manager's minimise did not hide the window into the tray: $(tray_state)"
double_click_icon
check_restored

# SIGTERM while the icon shows: status 0, and the icon goes with the program.
click_minimise
wait_for 10 in_tray || fail "the second minimise did not reach the tray: $(tray_state)"
embedded_icons_are 1 || fail "icewm holds $(embedded_icons) embedded icons, not 1"
kill -TERM "$PROGRAM_PID"
wait_program_exit 10 || fail "SIGTERM did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
wait_for 5 embedded_icons_are 0 ||
    fail "the icon stayed in the notification area after the program ended"
check_program_log
echo "PASS: tray"
