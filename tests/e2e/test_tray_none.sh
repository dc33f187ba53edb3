#!/usr/bin/env bash
# Without a notification area (icewm with its system tray turned off) a
# minimise, from the caption's button or from the window manager, must not lose
# the window: it is minimised as usual, with a taskbar entry, and comes back.
source "$(dirname "$0")/lib.sh"
require_tools import
BINARY=$1

# icewm reads its preferences from $HOME/.icewm, and start_desktop makes
# $E2E_TMP/home the home directory.
mkdir -p "$E2E_TMP/home/.icewm"
echo "TaskBarEnableSystemTray=0" >"$E2E_TMP/home/.icewm/preferences"

start_desktop
xwininfo -root -tree | grep -q '"SystemTray"' && fail "icewm still shows a notification area"
start_program "$BINARY"
MAIN=$MAIN_WINDOW
read -r x y w h < <(window_geometry "$MAIN")

iconic() { xprop -id "$MAIN" WM_STATE | grep -q "window state: Iconic"; }
on_taskbar() { in_client_list && ! skips_taskbar; }
other_windows() { xdotool search --onlyvisible --classname '^mysletka$' | grep -v "^$MAIN\$"; }

for how in caption window-manager; do
    if [ "$how" = caption ]; then
        click_minimise
    else
        xdotool windowminimize "$MAIN"
    fi
    wait_for 10 iconic || fail "minimise from the $how: the window is not minimised ($(xprop -id "$MAIN" WM_STATE | tr '\n' ' '))"
    wait_for 5 on_taskbar || fail "minimise from the $how: no taskbar entry to get the window back"
    other_windows >/dev/null && fail "minimise from the $how: a window other than the main one shows"
    screenshot "$E2E_TMP/minimised-$how.png"

    xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
    wait_for 10 window_is_mapped "$MAIN" || fail "the minimised window did not come back"
    iconic && fail "the window came back iconic"
    [ "$(window_geometry "$MAIN")" = "$x $y $w $h" ] ||
        fail "back at $(window_geometry "$MAIN"), was $x $y $w $h"
done

check_program_log
echo "PASS: no notification area"
