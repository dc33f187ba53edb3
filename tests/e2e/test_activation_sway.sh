#!/usr/bin/env bash
# A second start on sway brings the running program forward with the token its
# launcher obtained, and with nothing else. The launcher is a GTK window
# (token_launcher.py) that asks sway for a token with the serial of a key press
# made with wtype, as a launcher does on the reader's key press:
#  - covered by the launcher, the reader is focused by a start that carries the
#    token as XDG_ACTIVATION_TOKEN, and as DESKTOP_STARTUP_ID (GLib's way);
#  - a made-up token, or none, leaves the focus where it is, and the program
#    runs on with its one window;
#  - hidden in the (stand-in) notification area, it comes back focused, by a
#    second start and by a click on its icon that hands it a token;
#  - the not-found question goes to the tray with it, still open, and comes
#    back over the other windows with the keyboard, answering Esc with Cancel.
# sway is configured to focus a window on a valid activation (lib.sh), and the
# reader's windows on nothing else (below).
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
BINARY=$1
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}
HERE=$(dirname "$0")
require_tools wtype sway swaymsg gdbus

# The reader's windows take no focus when they show, only on an activation,
# as on desktops that keep new windows from taking the focus: a window back
# from the tray is focused by its token alone, and only if the token goes out
# after the window's first frame (sway ignores it for a surface not yet
# mapped, yet uses it up).
start_sway "no_focus [app_id=\"^${APP_ID//./\\.}\$\"]"
# The headless seat has no keyboard: a short-lived virtual one (each wtype
# run) would be gone before a client has bound its keyboard. One that lives
# for the whole test gives the seat a keyboard from the start.
wtype -s 600000 &
E2E_PIDS+=("$!")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi() { /usr/bin/python3 "$HERE/atspi_do.py" "$PROGRAM_PID" "$@"; }
MAIN=$TITLE_PATTERN
no_window() { ! sway_window "$1" >/dev/null; }
focused_is() { [[ "$(sway_focused)" =~ $1 ]]; }
one_program() { [ "$(wayland_programs)" = "$PROGRAM_PID" ] || fail "programs now: $(wayland_programs | tr '\n' ' ')"; }
# The tokens the program has sent to the compositor (the protocol trace;
# libwayland 1.23 names an object iface#N, 1.21 iface@N).
sent_tokens() { grep -o 'xdg_activation_v1[@#][0-9]*\.activate("[^"]*"' "$E2E_TMP/program.log" | cut -d'"' -f2; }

# A token for the launcher's own key press, with the launcher focused.
fresh_token() {
    swaymsg '[title="^launcher$"] focus' >/dev/null
    wait_for 5 focused_is '^launcher$' || fail "the launcher did not get the focus"
    wtype -k space
    launcher_read key
    launcher_token
    [ -n "$TOKEN" ] || fail "sway gave the launcher no token"
}

# The stand-in notification host, there before the program picks its kind of tray.
/usr/bin/python3 "$HERE/sni_host.py" serve "$E2E_TMP/host.log" &
E2E_PIDS+=("$!")
wait_for 10 grep -qx ready "$E2E_TMP/host.log" || fail "the stand-in notification host did not start"
start_wayland_program env WAYLAND_DEBUG=client "$BINARY"
start_launcher
wait_for 5 focused_is '^launcher$' || fail "the launcher is not focused: $(sway_focused)"
# The launcher lies over the reader (both float in the middle of the screen).
read -r lx ly lw lh _ < <(sway_window '^launcher$')
read -r mx my mw mh _ < <(sway_window "$MAIN")
[ "$lx" -lt $((mx + mw)) ] && [ "$mx" -lt $((lx + lw)) ] && [ "$ly" -lt $((my + mh)) ] &&
    [ "$my" -lt $((ly + lh)) ] || fail "the launcher does not cover the reader"

# Covered: each launch variable carries the token.
for variable in XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID; do
    fresh_token
    start_again "$variable=$TOKEN"
    wait_for 5 focused_is "$MAIN" || fail "a start with $variable left the focus on $(sway_focused)"
    sent_tokens | grep -qxF "$TOKEN" || fail "the program did not send the token of $variable"
    one_program
done

# As a launcher asks it itself, over org.freedesktop.Application: the keys of
# the platform data spelt here as launchers spell them, each carrying a token.
for key in activation-token desktop-startup-id; do
    fresh_token
    gdbus call --session --dest "$APP_ID" --object-path "/${APP_ID//.//}" \
        --method org.freedesktop.Application.Activate "{'$key': <'$TOKEN'>}" >/dev/null ||
        fail "Activate with $key failed"
    wait_for 5 focused_is "$MAIN" || fail "Activate with $key left the focus on $(sway_focused)"
    sent_tokens | grep -qxF "$TOKEN" || fail "the program did not send the token given as $key"
    one_program
done

# A made-up token, or none: the focus stays with the launcher.
for variables in XDG_ACTIVATION_TOKEN=made-up-token DESKTOP_STARTUP_ID=made-up-id ""; do
    fresh_token
    start_again $variables
    sleep 1
    focused_is '^launcher$' || fail "a start with '${variables:-no token}' moved the focus to $(sway_focused)"
    program_alive || fail "a start with '${variables:-no token}' ended the program"
    one_program
done
sent_tokens | grep -qx made-up-token || fail "the made-up token was not even tried"

# From the notification area: hidden into the stand-in host, back and focused.
atspi press "$MYSLETKA_TITLE/Свернуть"
wait_for 10 no_window "$MAIN" || fail "the minimise did not hide the window into the host"
fresh_token
start_again "XDG_ACTIVATION_TOKEN=$TOKEN"
wait_for 10 sway_window "$MAIN" || fail "the second start did not bring the window back from the tray"
wait_for 5 focused_is "$MAIN" || fail "back from the tray but the focus is on $(sway_focused)"
sent_tokens | grep -qxF "$TOKEN" || fail "the token was not sent for the window back from the tray"
one_program

# A click on the icon: the host hands the program a token for the click, then
# activates the item (Plasma's way; Qt keeps the token for the next activation).
atspi press "$MYSLETKA_TITLE/Свернуть"
wait_for 10 no_window "$MAIN" || fail "the minimise did not hide the window into the host"
fresh_token
/usr/bin/python3 "$HERE/sni_host.py" click "$TOKEN" || fail "the host's click on the item failed"
wait_for 10 sway_window "$MAIN" || fail "a click on the icon did not bring the window back"
wait_for 5 focused_is "$MAIN" || fail "back after a click on the icon but the focus is on $(sway_focused)"
sent_tokens | grep -qxF "$TOKEN" || fail "the host's token was not sent for the window back from the tray"
one_program

# The not-found question to the tray and back: the caption's minimise, pressed
# over AT-SPI (as a screen reader may, while the question keeps the pointer
# from it), takes the question along; the host's token for the click on the
# icon gives it the keyboard, over the find box and the main window. Esc
# answers it: Cancel, which closes the find box.
atspi press "$MYSLETKA_TITLE/Поиск текста" window "Найти"
swaymsg '[title="^Найти$"] focus' >/dev/null
wait_for 5 focused_is '^Найти$' || fail "the find box did not get the focus"
wtype zqxw
atspi press "Найти/Найти далее"
wait_for 10 sway_window '^Confirm$' || fail "no question after a miss"
atspi press "$MYSLETKA_TITLE/Свернуть"
wait_for 10 no_window "$MAIN" || fail "the minimise did not hide the window into the host"
wait_for 5 no_window '^Confirm$' || fail "the question stayed on the screen with the window in the tray"
wait_for 5 no_window '^Найти$' || fail "the find box stayed on the screen with the window in the tray"
fresh_token
/usr/bin/python3 "$HERE/sni_host.py" click "$TOKEN" || fail "the host's click on the item failed"
wait_for 10 sway_window "$MAIN" || fail "a click on the icon did not bring the window back"
wait_for 10 sway_window '^Confirm$' || fail "the question did not come back with the window"
sway_window '^Найти$' >/dev/null || fail "the find box did not come back with the window"
wait_for 5 focused_is '^Confirm$' || fail "the question back from the tray does not have the keyboard: $(sway_focused)"
sent_tokens | grep -qxF "$TOKEN" || fail "the host's token was not sent for the question"
wtype -k Escape
wait_for 10 no_window '^Confirm$' || fail "Esc left the question open"
wait_for 10 no_window '^Найти$' || fail "Esc to the question left the find box open"
program_alive || fail "the program ended with the question"
one_program

kill -TERM "$PROGRAM_PID"
wait_program_exit 10 || fail "SIGTERM did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
# Nothing but the protocol trace: no warning from Qt.
grep -v '^\[ *[0-9]*\.[0-9]*\] ' "$E2E_TMP/program.log" | grep . && fail "the program printed the lines above"
echo "PASS: activation on sway"
