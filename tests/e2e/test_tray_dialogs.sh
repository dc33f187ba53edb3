#!/usr/bin/env bash
# The program's own windows go to the tray with the main window and come back
# with it, where they were, and closing them never ends the program: a find box
# and its unanswered question through the window manager's minimise (the
# question, modal, keeps the caption's minimise button from the pointer), a
# find box through the caption's minimise button, the colour chooser through
# the window manager's. A question back from the tray is still waiting for its
# answer, has the keyboard and is still modal. Only the exit button ends the
# program, with status 0. The icon's menu, opened over them in the tray,
# leaves them there; its entries bring them back, or end the program with
# status 0. Then on sway, where the program has to stack and
# focus its windows itself: the question comes back over the others, with the
# keyboard.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
BINARY=$1
HERE=$(dirname "$0")

start_desktop
start_program "$BINARY"
MAIN=$MAIN_WINDOW
read -r x y _ _ < <(window_geometry "$MAIN")
CX=$((x + 4)) CY=$((y + 23))

named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
not_named() { ! named "$1" >/dev/null; }
main_hidden() { ! window_is_mapped "$MAIN"; }
alive() { program_alive || fail "the program ended: $*"; }

# The about button's look (client (328,293), 49x49), with and without the pointer.
about_button_look() {
    import -window root -crop "41x41+$((CX + 332))+$((CY + 297))" png:- 2>/dev/null | md5sum
}
xdotool mousemove 1010 10
UNHOVERED=$(about_button_look)
looks_hovered() { [ "$(about_button_look)" != "$UNHOVERED" ]; }
looks_unhovered() { [ "$(about_button_look)" = "$UNHOVERED" ]; }
# still_running WHAT: the pointer over the about button, and away again: the
# program draws its hover frame and takes it away, so it has handled every event
# before them (they arrive in order) and runs on.
still_running() {
    xdotool mousemove $((CX + 328 + 24)) $((CY + 293 + 24))
    wait_for 5 looks_hovered || { alive "$*"; fail "no hover frame on the about button ($*)"; }
    xdotool mousemove 1010 10
    wait_for 5 looks_unhovered || { alive "$*"; fail "the hover frame stayed on the about button ($*)"; }
    alive "$*"
}

# To the tray; the program's windows named go with it.
to_tray() {
    local how=$1; shift
    if [ "$how" = wm ]; then
        xdotool windowminimize "$MAIN"
    else
        click_minimise mousemove 1010 10
    fi
    wait_for 10 main_hidden || fail "the main window did not go to the tray ($how)"
    wait_for 10 tray_icon || fail "no tray icon ($how)"
    local name
    for name in "$@"; do
        wait_for 5 not_named "$name" || fail "'$name' stayed on screen with the window in the tray"
    done
    screenshot "$E2E_TMP/tray-$how.png"
}

# Back from the tray; the windows named come back where they were.
from_tray() {
    local spec name id was
    xdotool mousemove --window "$(tray_icon)" 12 12 click --repeat 2 --delay 80 1 mousemove 1010 10
    wait_for 10 window_is_mapped "$MAIN" || fail "a double click on the icon did not bring the window back"
    for spec in "$@"; do
        name=${spec%%=*} was=${spec#*=}
        wait_for 10 named "$name" || fail "'$name' did not come back with the window"
        id=$(named "$name")
        wait_for 5 sh -c "[ \"\$(xwininfo -id $id | awk '/Absolute upper-left X/ {x=\$NF} /Absolute upper-left Y/ {y=\$NF} END {print x, y}')\" = '$was' ]" ||
            fail "'$name' came back at $(window_geometry "$id" | cut -d' ' -f1-2), was at $was"
    done
}

place() { window_geometry "$1" | cut -d' ' -f1-2; }

# A find box and its question; the window manager minimises the main window
# while the question waits.
xdotool mousemove $((CX + 32)) $((CY + 293)) click 1 mousemove 1010 10
wait_for 10 named 'Найти' || fail "no find box"
BOX=$(named 'Найти')
xdotool windowactivate --sync "$BOX" key ctrl+a type zqxw
xdotool windowactivate --sync "$BOX" key Return
wait_for 10 named Confirm || fail "no question after a miss"
BOX_AT=$(place "$BOX") CONFIRM_AT=$(place "$(named Confirm)")
to_tray wm 'Найти' Confirm
from_tray "Найти=$BOX_AT" "Confirm=$CONFIRM_AT"
alive "after the minimise with the question open"
screenshot "$E2E_TMP/back-with-question.png"
# The question still waits, with the keyboard; Yes keeps the find box.
active_is_question() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(named Confirm)" ]; }
wait_for 5 active_is_question || fail "the question back from the tray does not have the keyboard"
xdotool key y
wait_for 10 not_named Confirm || fail "the question stayed after Yes"
still_running "after Yes to a question that went to the tray"
named 'Найти' >/dev/null || fail "Yes closed the find box"

# Once more, answered with Esc: Cancel, which closes the find box. Back from
# the tray the question is modal still: a press on the about button, made
# before the Esc, reaches nothing (X delivers the two in order).
xdotool windowactivate --sync "$BOX" key Return
wait_for 10 named Confirm || fail "no question after the second miss"
to_tray wm 'Найти' Confirm
from_tray "Найти=$BOX_AT" "Confirm=$CONFIRM_AT"
wait_for 5 active_is_question || fail "the question back from the tray does not have the keyboard"
xdotool mousemove $((CX + 328 + 24)) $((CY + 293 + 24)) click 1 mousemove 1010 10 key Escape
wait_for 10 not_named Confirm || fail "Esc left the question open"
wait_for 10 not_named 'Найти' || fail "Esc to the question left the find box open"
still_running "after Esc to a question that went to the tray"
! named Abou >/dev/null || fail "the about button took a press while the question was open"

# The find box again, for the caption's minimise.
xdotool mousemove $((CX + 32)) $((CY + 293)) click 1 mousemove 1010 10
wait_for 10 named 'Найти' || fail "no find box the second time"

# The caption's minimise with the find box open: both come back, and the
# keyboard with the main window, where it was.
to_tray caption 'Найти'
from_tray "Найти=$BOX_AT"
active_is_main() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ]; }
wait_for 5 active_is_main || fail "the main window is not active after the restore"
xdotool windowactivate --sync "$(named 'Найти')" key Escape
wait_for 10 not_named 'Найти' || fail "Esc left the find box open"
still_running "after the find box closed"

# The colour chooser, through the window manager's minimise.
xdotool mousemove $((CX + 148)) $((CY + 293)) click 1 mousemove 1010 10
wait_for 10 named 'Выбор цвета' || fail "no colour chooser"
CHOOSER_AT=$(place "$(named 'Выбор цвета')")
to_tray wm 'Выбор цвета'
from_tray "Выбор цвета=$CHOOSER_AT"
xdotool windowactivate --sync "$(named 'Выбор цвета')" key Escape
wait_for 10 not_named 'Выбор цвета' || fail "Esc left the colour chooser open"
still_running "after the colour chooser closed"

# A close while in the tray is still a close: the exit button ends it.
click_exit
wait_program_exit 20 || fail "the exit button did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS"
check_program_log

# The icon's menu with a find box and its question in the tray: opened and
# closed, it brings none of them back; its first entry brings them all back
# where they were, the question still waiting; its exit, with them in the tray
# again, ends the program as the exit button does.
start_program "$BINARY"
MAIN=$MAIN_WINDOW
open_menu() {
    # Qt takes a second press of a button within its double-click time (400 ms)
    # for a double click, and delivers no press: wait that time out.
    sleep 0.5
    xdotool mousemove --window "$(tray_icon)" 12 12 click 3
    wait_for 5 menu_window || fail "a right click on the icon opened no menu ($1)"
}
xdotool mousemove $((CX + 32)) $((CY + 293)) click 1 mousemove 1010 10
wait_for 10 named 'Найти' || fail "no find box in the second run"
BOX=$(named 'Найти')
xdotool windowactivate --sync "$BOX" key ctrl+a type zqxw
xdotool windowactivate --sync "$BOX" key Return
wait_for 10 named Confirm || fail "no question after a miss in the second run"
BOX_AT=$(place "$BOX") CONFIRM_AT=$(place "$(named Confirm)")
to_tray wm 'Найти' Confirm
open_menu "with the question in the tray"
screenshot "$E2E_TMP/menu-with-question.png"
xdotool key Escape
wait_for 5 no_menu || fail "Esc left the menu open"
for name in 'Найти' Confirm; do
    named "$name" >/dev/null && fail "'$name' came back with the menu"
done
main_hidden || fail "the menu brought the main window back"
open_menu "to bring the windows back"
xdotool key Down Return mousemove 1010 10
wait_for 10 window_is_mapped "$MAIN" || fail "the menu's first entry did not bring the window back"
for spec in "Найти=$BOX_AT" "Confirm=$CONFIRM_AT"; do
    name=${spec%%=*} was=${spec#*=}
    wait_for 10 named "$name" || fail "'$name' did not come back by the menu"
    back_at() { [ "$(place "$(named "$1")")" = "$2" ]; }
    wait_for 5 back_at "$name" "$was" || fail "'$name' came back by the menu at $(place "$(named "$name")"), was at $was"
done
wait_for 5 active_is_question || fail "the question back by the menu does not have the keyboard"
to_tray wm 'Найти' Confirm
open_menu "to exit"
xdotool key Down Down Return
wait_program_exit 20 || fail "the menu's exit did not end the program with the question in the tray"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after the menu's exit"
check_program_log

# ---- sway, which focuses each window it maps (and stacks it on top). The
# caption's minimise is pressed over AT-SPI, as a screen reader may, while the
# question keeps the pointer from it; the stand-in host's activation (without
# a token) brings everything back: the question last, over the find box and
# the main window, and so with the keyboard.
require_tools sway swaymsg wtype
start_sway
wtype -s 600000 &
E2E_PIDS+=("$!")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_sni_host
start_wayland_program "$BINARY"
atspi() { /usr/bin/python3 "$HERE/atspi_do.py" "$PROGRAM_PID" "$@"; }
on_sway() { sway_window "$1" >/dev/null; }
off_sway() { ! sway_window "$1" >/dev/null; }
focused_is() { [[ "$(sway_focused)" =~ $1 ]]; }
atspi press "$MYSLETKA_TITLE/Поиск текста" window "Найти"
wait_for 5 focused_is '^Найти$' || fail "the find box did not get the focus on sway"
wtype zqxw
atspi press "Найти/Найти далее"
wait_for 10 on_sway '^Confirm$' || fail "no question after a miss on sway"
atspi press "$MYSLETKA_TITLE/Свернуть"
for name in "$TITLE_PATTERN" '^Confirm$' '^Найти$'; do
    wait_for 10 off_sway "$name" || fail "'$name' stayed on sway with the window in the tray"
done
sni_host call Activate || fail "the host's activation failed"
for name in "$TITLE_PATTERN" '^Найти$' '^Confirm$'; do
    wait_for 10 on_sway "$name" || fail "'$name' did not come back on sway"
done
wait_for 5 focused_is '^Confirm$' || fail "the question back on sway does not have the keyboard: $(sway_focused)"
wtype -k Escape
wait_for 10 off_sway '^Confirm$' || fail "Esc left the question open on sway"
wait_for 10 off_sway '^Найти$' || fail "Esc to the question left the find box open on sway"
program_alive || fail "the program ended with the question on sway"
kill -TERM "$PROGRAM_PID"
wait_program_exit 10 || fail "SIGTERM did not end the program on sway"
check_program_log
echo "PASS: tray with dialogs"
