#!/usr/bin/env bash
# The tray minimiser on a real desktop with a notification area: the caption's
# minimise button and the window manager's minimise both hide the window into
# an icon; a right click opens the icon's menu at once, a single click once the
# double-click time has passed, and neither changes anything else; the menu's
# first entry and a double click bring the window back where it was, now with
# a taskbar entry; SIGTERM with the icon showing, and the menu's exit, end the
# program cleanly and take the icon away.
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

# The open menu over the notification area, for a look.
menu_screenshot() {
    local mx my mw mh
    read -r mx my mw mh < <(window_geometry "$(menu_window)")
    [ "$((my + mh))" -le 768 ] && [ "$((mx + mw))" -le 1024 ] || fail "the menu is off the screen at $mx,$my ${mw}x$mh"
    screenshot "$1"
}

# A right click opens the icon's menu at once; Esc closes it and nothing else changes.
xdotool mousemove --window "$ICON" 12 12 click 3
wait_for 5 menu_window || fail "a right click on the icon opened no menu"
# The menu is a window of the program's too: count the icons in the tray.
in_tray_menu_open() { window_hidden && ! in_client_list && embedded_icons_are 1; }
in_tray_menu_open || fail "the right click's menu changed something: $(tray_state)"
menu_screenshot "$E2E_TMP/tray-menu.png"
xdotool key Escape
wait_for 5 no_menu || fail "Esc left the icon's menu open"
stays_in_tray "right click, then Esc"

# A single click opens it too, once no second click has come; its first entry,
# by its access key, brings the window back, and the menu goes.
xdotool mousemove --window "$ICON" 12 12 click 1
wait_for 5 menu_window || fail "a single click on the icon opened no menu"
in_tray_menu_open || fail "the single click's menu changed something: $(tray_state)"
type_text "п"
check_restored
wait_for 5 no_menu || fail "the menu stayed after its entry brought the window back"

# A double click brings the window back, with no menu.
click_minimise
wait_for 10 in_tray || fail "the minimise after the menu did not reach the tray: $(tray_state)"
double_click_icon
check_restored
menu_within() { local until=$(($(now_ms) + $1)); while [ "$(now_ms)" -lt $until ]; do menu_window && return 0; sleep 0.05; done; return 1; }
! menu_within 1500 >/dev/null || fail "a double click on the icon opened its menu too"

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

# The menu's exit ends the program as the exit button does: status 0, the icon
# gone. Chosen with the arrow keys, in a menu opened by a right click.
start_program "$BINARY"
MAIN=$MAIN_WINDOW
click_minimise
wait_for 10 in_tray || fail "the minimise did not reach the tray in the second run: $(tray_state)"
xdotool mousemove --window "$(tray_icon)" 12 12 click 3
wait_for 5 menu_window || fail "a right click on the icon opened no menu in the second run"
xdotool key Down Down Return
wait_program_exit 10 || fail "the menu's exit did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after the menu's exit"
wait_for 5 embedded_icons_are 0 || fail "the icon stayed after the menu's exit"
check_program_log
echo "PASS: tray"
