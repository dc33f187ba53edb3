#!/usr/bin/env bash
# The program as a native Wayland client, on sway's headless backend, in two
# runs on one sway and one session bus:
#  1. no notification area: the main window shows under its desktop id; the
#     about window is a lime ellipse on a see-through window, takes the mouse
#     inside the ellipse only and is dragged by its background; the find box and
#     both choosers open and close; a minimise asks the compositor to minimise
#     and loses no window; SIGTERM ends the program with status 0.
#  2. with a stand-in D-Bus notification host: a minimise hides the window into
#     one registered item; the host's secondary activation and context menu
#     change nothing; its activation brings the window back; SIGTERM ends the
#     program with status 0 and the item goes with it.
# Controls are pressed over AT-SPI; drags come from a virtual pointer.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
BINARY=$1
VPOINTER=$2
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}
HERE=$(dirname "$0")
[ -x "$VPOINTER" ] || fail "no virtual pointer helper at $VPOINTER"

start_sway
# Qt's own switch: export the tree even though no screen reader asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi() { /usr/bin/python3 "$HERE/atspi_do.py" "$PROGRAM_PID" "$@"; }
# One virtual pointer for the whole test, there before the program starts.
coproc POINTER { exec "$VPOINTER" 1024 768; }
E2E_PIDS+=("$POINTER_PID")
read -r -t 10 reply <&"${POINTER[0]}" && [ "$reply" = ok ] || fail "the virtual pointer did not start"
pointer() { # STEP...: see vpointer.c
    local reply
    echo "$*" >&"${POINTER[1]}"
    read -r -t 20 reply <&"${POINTER[0]}" || fail "the virtual pointer did not answer"
    [ "$reply" = ok ] || fail "virtual pointer: $reply"
}
# Parked in a corner: sway draws the pointer into the screenshots once it moves.
pointer move 1023 767
MAIN=$TITLE_PATTERN

# The move requests the program has sent the compositor (run 1 traces them).
move_requests() { grep -c "xdg_toplevel$WL_AT[0-9]*\\.move(" "$E2E_TMP/program.log" || true; }
more_move_requests() { [ "$(move_requests)" -gt "$1" ]; }

# drag X Y DX DY [WAIT]: press at screen point X,Y; once the program has asked
# sway for the system move (or after WAIT seconds, 5 by default, when it does
# not), move there by DX,DY in steps and release. Sets MOVE_REQUESTED=0/1.
drag() {
    local before steps=() i
    before=$(move_requests)
    pointer move "$1" "$2" down
    MOVE_REQUESTED=1
    wait_for "${5:-5}" more_move_requests "$before" || MOVE_REQUESTED=0
    for i in 1 2 3 4 5 6; do steps+=(move $(($1 + $3 * i / 6)) $(($2 + $4 * i / 6))); done
    pointer "${steps[@]}" up
}

# lime_count SHOT X Y W H [FUZZ]: how many pixels of the area are lime (or
# within FUZZ of it, for smoothed text).
lime_count() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fuzz "${6:-0}" -fill black +opaque '#00FF00' \
        -fill white -opaque '#00FF00' -format '%[fx:int(mean*w*h+0.5)]' info:
}

# window_at TITLE_REGEX X Y: the window shows with its top-left corner there.
window_at() { [ "$(sway_window "$1" | cut -d' ' -f1,2)" = "$2 $3" ]; }
no_window() { ! sway_window "$1" >/dev/null; }

sigterm_ends_with_status_0() {
    kill -TERM "$PROGRAM_PID"
    wait_program_exit 10 || fail "SIGTERM did not end the program"
    [ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
}

# ---- 1. Without a notification area -----------------------------------------
# The protocol trace shows what the program asks of the compositor.
start_wayland_program env WAYLAND_DEBUG=client "$BINARY"
wayland_trace_at
read -r mx my mw mh app_id < <(sway_window "$MAIN")
[ "$mw $mh" = "417 346" ] || fail "the main window is ${mw}x$mh"
[ "$app_id" = "$APP_ID" ] || fail "the main window's app id is $app_id"
atspi window "$MYSLETKA_TITLE"
grim "$E2E_TMP/main.png"
# Page 1 shows its lime text in the view.
[ "$(lime_count "$E2E_TMP/main.png" $((mx + 4)) $((my + 23)) 390 241 40%)" -gt 2000 ] ||
    fail "no page text in the main window (main.png)"

# The about window: lime inside its ellipse, what lies beneath outside it.
atspi press "$MYSLETKA_TITLE/О программе" window "О программе"
wait_for 10 sway_window '^О программе$' || fail "the about button showed no about window"
read -r ax ay aw ah _ < <(sway_window '^О программе$')
[ "$aw $ah" = "544 375" ] || fail "the about window is ${aw}x$ah"
about_looks_right() {
    grim "$E2E_TMP/about.png" &&
        /usr/bin/python3 "$HERE/ellipse_check.py" "$E2E_TMP/main.png" "$E2E_TMP/about.png" "$ax" "$ay" 1
}
# Once it has been drawn.
wait_for 5 about_looks_right || about_looks_right ||
    fail "the about window's shape (about.png over main.png)"
# Its background, left of the texts.
[ "$(lime_count "$E2E_TMP/about.png" $((ax + 146)) $((ay + 180)) 8 8)" = 64 ] ||
    fail "the about window's background is not lime"

# A press inside the rectangle but outside the ellipse does not reach the about
# window, as its input region is the ellipse. Where it goes is sway's: sway 1.7
# gives it to no window; sway 1.10, as X11 desktops do, to the window beneath,
# here the main window, which takes the focus and comes to the front (over the
# whole ellipse, since sway keeps no child window above its parent), until the
# about button brings the about window back. The trace tells which: after the
# press, the pointer's events and the window each came in (enter, button).
pointer_trace() { # FROM_LINE: "EVENT TITLE" for each pointer enter, leave and button after it
    /usr/bin/python3 - "$E2E_TMP/program.log" "$1" "$WL_AT" <<'PY'
import re, sys
log, start, at = sys.argv[1], int(sys.argv[2]), re.escape(sys.argv[3])
obj = lambda iface: iface + at + r"(\d+)"
xdg = re.compile(r"get_xdg_surface\(new id " + obj("xdg_surface") + ", " + obj("wl_surface"))
top = re.compile(obj("xdg_surface") + r"\.get_toplevel\(new id " + obj("xdg_toplevel"))
title = re.compile(obj("xdg_toplevel") + r'\.set_title\("(.*)"\)$')
# An event (no "->"), after the queue's name from libwayland 1.23 on.
event = r"^\[ *[\d.]+\] (\{[^}]*\} )?" + obj("wl_pointer")
enter = re.compile(event + r"\.enter\(\d+, " + obj("wl_surface"))
leave = re.compile(event + r"\.leave\(")
button = re.compile(event + r"\.button\(")
surface_of, toplevel_of, titles, under = {}, {}, {}, "no window"
for n, line in enumerate(open(log, encoding="utf-8", errors="replace"), 1):
    if m := xdg.search(line):
        surface_of[m[1]] = m[2]
    elif m := top.search(line):
        toplevel_of[m[2]] = surface_of.get(m[1])
    elif m := title.search(line):
        titles[toplevel_of.get(m[1])] = m[2]
    elif m := enter.search(line):
        under = titles.get(m[3], "surface " + m[3])
        if n > start:
            print("enter", under)
    elif leave.search(line):
        if n > start:
            print("leave", under)
        under = "no window"
    elif button.search(line) and n > start:
        print("button", under)
PY
}
# Heard of once the press reached a window, or else the pointer's entering the
# ellipse (after the press, in the order sway sends them).
press_or_enter_heard() { pointer_trace "$1" | grep -qx -e "button.*" -e "enter О программе"; }
from=$(wc -l <"$E2E_TMP/program.log")
pointer move $((ax + 140)) $((ay + 125)) click move $((ax + 145)) $((ay + 180))
wait_for 5 press_or_enter_heard "$from" ||
    fail "neither the press nor the pointer's entering the ellipse was heard of: $(pointer_trace "$from")"
heard=$(pointer_trace "$from")
grep -q '^button О программе$' <<<"$heard" && fail "a press outside the ellipse reached the about window"
if grep -q '^button' <<<"$heard"; then
    # The window beneath there is the main window, its view.
    [ "$(grep -m1 '^button' <<<"$heard")" = "button $MYSLETKA_TITLE" ] ||
        fail "a press outside the ellipse reached another window than the main one beneath: $heard"
    main_focused() { [ "$(sway_focused)" = "$MYSLETKA_TITLE" ]; }
    wait_for 5 main_focused || fail "the main window, pressed through the about window, is not focused"
    echo "sway gives a press outside the ellipse to the main window beneath"
    sway_window '^О программе$' >/dev/null || fail "the press beneath closed the about window"
    about_focused() { [ "$(sway_focused)" = "О программе" ]; }
    atspi press "$MYSLETKA_TITLE/О программе"
    wait_for 5 about_focused || fail "the about button did not bring the about window back to the front"
    from=$(wc -l <"$E2E_TMP/program.log")
    pointer move $((ax + 20)) $((ay + 20)) move $((ax + 145)) $((ay + 180))
    about_entered() { pointer_trace "$from" | grep -qx "enter О программе"; }
    wait_for 5 about_entered || fail "the pointer's entering the ellipse was not heard of: $(pointer_trace "$from")"
else
    echo "sway gives a press outside the ellipse to no window"
fi
window_at '^О программе$' "$ax" "$ay" || fail "a press outside the ellipse moved it"

# Dragged by its background (the system move); not by a label.
drag $((ax + 145)) $((ay + 180)) 40 60
[ "$MOVE_REQUESTED" = 1 ] || fail "a press on the about window's background asked for no move"
wait_for 5 window_at '^О программе$' $((ax + 40)) $((ay + 60)) ||
    fail "dragging the background moved the about window from $ax,$ay to $(sway_window '^О программе$')"
read -r ax ay _ _ _ < <(sway_window '^О программе$')
drag $((ax + 152 + 4 + 20)) $((ay + 152 + 23 + 6)) -60 -40 1
[ "$MOVE_REQUESTED" = 0 ] || fail "a press on a label asked for a move"
window_at '^О программе$' "$ax" "$ay" ||
    fail "a drag from a label moved the about window to $(sway_window '^О программе$')"
grim "$E2E_TMP/about_dragged.png"

# Its X hides it.
atspi press "О программе/Закрыть" gone "О программе"
wait_for 5 no_window '^О программе$' || fail "the about window still shows after its X"

# The find box and both choosers open and close.
atspi press "$MYSLETKA_TITLE/Поиск текста" window "Найти"
wait_for 5 sway_window '^Найти$' || fail "the find box is not on the screen"
atspi press "Найти/Отмена" gone "Найти"
atspi press "$MYSLETKA_TITLE/Выбрать шрифт для текста" window "Шрифт"
wait_for 5 sway_window '^Шрифт$' || fail "the font chooser is not on the screen"
atspi press "Шрифт/Отмена" gone "Шрифт"
atspi press "$MYSLETKA_TITLE/Цвет фона" window "Select Color|Выбор цвета"
wait_for 5 sway_window '^(Select Color|Выбор цвета)$' || fail "the colour chooser is not on the screen"
atspi press "Select Color|Выбор цвета/Cancel|Отмена" gone "Select Color|Выбор цвета"

# The caption strip moves the main window (the system move).
read -r mx my _ _ _ < <(sway_window "$MAIN")
drag $((mx + 100)) $((my + 12)) -50 -40
[ "$MOVE_REQUESTED" = 1 ] || fail "a press on the caption asked for no move"
wait_for 5 window_at "$MAIN" $((mx - 50)) $((my - 40)) ||
    fail "dragging the caption moved the main window from $mx,$my to $(sway_window "$MAIN")"

# Minimise without a notification area: the compositor is asked to minimise the
# window (sway keeps it on the screen: it has no minimised state), and the window
# is not hidden away.
grep -q 'set_minimized' "$E2E_TMP/program.log" && fail "minimised before the minimise button"
atspi press "$MYSLETKA_TITLE/Свернуть"
wait_for 5 grep -q "xdg_toplevel$WL_AT[0-9]*\\.set_minimized()" "$E2E_TMP/program.log" ||
    fail "the minimise button did not ask the compositor to minimise the window"
# A question over AT-SPI, answered after the press: the program still shows it.
atspi window "$MYSLETKA_TITLE"
sway_window "$MAIN" >/dev/null || fail "the minimise without a notification area hid the window"

sigterm_ends_with_status_0
check_program_log
mv "$E2E_TMP/program.log" "$E2E_TMP/program-no-host.log"

# ---- 2. With a D-Bus notification host ---------------------------------------
start_sni_host

start_wayland_program "$BINARY"
read -r mx my mw mh _ < <(sway_window "$MAIN")
[ "$(sni_registered)" = 0 ] || fail "an item registered before any minimise"

hidden_in_tray() { no_window "$MAIN" && [ "$(sni_items)" = 1 ]; }
atspi press "$MYSLETKA_TITLE/Свернуть"
wait_for 10 hidden_in_tray || fail "the minimise did not hide the window into one item: $(sni_items) items"
[ "$(sni_registered)" = 1 ] || fail "$(sni_registered) items registered by one minimise"

sni_calls_change_nothing hidden_in_tray

sni_host call Activate
wait_for 10 sway_window "$MAIN" || fail "Activate on the item did not bring the window back"
# sway places a window anew when it maps it: here, as before, in the middle.
[ "$(sway_window "$MAIN" | cut -d' ' -f1-4)" = "$mx $my $mw $mh" ] ||
    fail "back at $(sway_window "$MAIN"), was $mx $my $mw $mh"
wait_for 5 sni_unregistered_is 1 ||
    fail "the item stayed after the window came back"

# Minimised again, then ended: the item goes with the program.
atspi press "$MYSLETKA_TITLE/Свернуть"
wait_for 10 hidden_in_tray || fail "the second minimise did not reach the notification area"
[ "$(sni_registered)" = 2 ] || fail "$(sni_registered) registrations after two minimises"
sigterm_ends_with_status_0
wait_for 5 sni_unregistered_is 2 ||
    fail "the item stayed after the program ended: $(cat "$E2E_TMP/host.log")"
[ "$(sni_items)" = 0 ] || fail "the host still lists $(sni_items) items"
check_program_log
echo "PASS: Wayland"
if [ "${E2E_KEEP:-0}" = 1 ]; then echo "screenshots in $E2E_TMP"; fi
