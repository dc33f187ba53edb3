#!/usr/bin/env bash
# The tray minimiser on X11 with a D-Bus notification area (StatusNotifierItem,
# as KDE has) instead of icewm's XEmbed one, from a stand-in host on the test's
# own session bus: a minimise, from the caption's button or from the window
# manager, hides the window into one registered item; the host's secondary
# activation and context menu change nothing; the item exports its menu over
# com.canonical.dbusmenu; its activation (this tray reports no double click)
# and the menu's first entry bring the window back where it was; SIGTERM and
# the menu's exit end the program with status 0 and the item goes with it.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
BINARY=$1

start_desktop
start_sni_host

start_program "$BINARY"
MAIN=$MAIN_WINDOW
hidden_in_tray() { ! window_is_mapped "$MAIN" && ! in_client_list && [ "$(sni_items)" = 1 ]; }
state() { echo "$(sni_items) items; $(xprop -id "$MAIN" WM_STATE _NET_WM_STATE | tr -s '\n\t' '  ')"; }

# Its own place first: dragged by the caption strip away from where it started.
read -r x y _ _ < <(window_geometry "$MAIN")
xdotool mousemove $((x + 100)) $((y + 10)) mousedown 1
for i in 1 2 3 4 5; do xdotool mousemove $((x + 100 + 12 * i)) $((y + 10 + 8 * i)); sleep 0.05; done
xdotool mouseup 1
wait_for 5 sh -c "[ \"\$(xwininfo -id $MAIN | awk '/Absolute upper-left X/ {print \$NF}')\" = $((x + 60)) ]" ||
    fail "the caption drag did not move the window: $(window_geometry "$MAIN")"
read -r x y w h < <(window_geometry "$MAIN")
PLACE="$x $y $w $h"
[ "$(sni_registered)" = 0 ] || fail "an item registered before any minimise"

check_restored() {
    wait_for 10 window_is_mapped "$MAIN" || fail "Activate on the item did not bring the window back"
    [ "$(window_geometry "$MAIN")" = "$PLACE" ] || fail "restored at $(window_geometry "$MAIN"), was $PLACE"
    xprop -id "$MAIN" WM_STATE | grep -q "window state: Normal" || fail "restored but not normal: $(state)"
    wait_for 5 sni_unregistered_is "$1" || fail "the item stayed after the window came back: $(state)"
    [ "$(sni_items)" = 0 ] || fail "the host still lists an item: $(state)"
}

click_minimise
wait_for 10 hidden_in_tray || fail "the minimise button did not hide the window into one item: $(state)"
[ "$(sni_registered)" = 1 ] || fail "$(sni_registered) items registered by one minimise"
# Not in icewm's XEmbed tray as well.
embedded_icons_are 0 || fail "an XEmbed icon showed beside the D-Bus item"

sni_calls_change_nothing hidden_in_tray
# The item's menu, as a host reads it: two entries, each with its access key.
MENU=$(sni_host menu) || fail "the host could not read the item's menu"
[ "$MENU" = $'_Показать окно\tenabled\tshown\n_Выход\tenabled\tshown' ] ||
    fail "the item's menu reads: $MENU"
hidden_in_tray || fail "reading the menu changed something: $(state)"
sni_host call Activate
check_restored 1

# A minimise from the window manager goes there as well.
xdotool windowminimize "$MAIN"
wait_for 10 hidden_in_tray || fail "the window manager's minimise did not reach the item: $(state)"
[ "$(sni_registered)" = 2 ] || fail "$(sni_registered) registrations after two minimises"
sni_host call Activate
check_restored 2

# The menu's first entry brings it back too.
click_minimise
wait_for 10 hidden_in_tray || fail "the third minimise did not reach the item: $(state)"
sni_host choose _Показать\ окно || fail "the host could not choose the menu's first entry"
check_restored 3

# SIGTERM while the item shows: status 0, and the item goes with the program.
click_minimise
wait_for 10 hidden_in_tray || fail "the fourth minimise did not reach the item: $(state)"
kill -TERM "$PROGRAM_PID"
wait_program_exit 10 || fail "SIGTERM did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
wait_for 5 sni_unregistered_is 4 || fail "the item stayed after the program ended: $(cat "$E2E_TMP/host.log")"
[ "$(sni_items)" = 0 ] || fail "the host still lists an item after the program ended"
check_program_log

# The menu's exit ends the program as the exit button does: status 0, the
# item gone.
start_program "$BINARY"
MAIN=$MAIN_WINDOW
click_minimise
wait_for 10 hidden_in_tray || fail "the minimise did not reach the item in the second run: $(state)"
sni_host choose _Выход || fail "the host could not choose the menu's exit"
wait_program_exit 10 || fail "the menu's exit did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after the menu's exit"
wait_for 5 sni_unregistered_is 5 || fail "the item stayed after the menu's exit: $(cat "$E2E_TMP/host.log")"
[ "$(sni_items)" = 0 ] || fail "the host still lists an item after the menu's exit"
check_program_log
echo "PASS: D-Bus notification area on X11"
