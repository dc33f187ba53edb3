#!/usr/bin/env bash
# The about window on a real desktop with icewm, at 100% and at 200%, and with
# a compositing manager: shown by the about button at its own place without a
# frame, green inside its ellipse and see-through outside it (exactly the
# mask's shape without compositing, a smooth edge with it), dragged by its
# background only, hidden by X, shown again where it was left, and no obstacle
# to quitting.
if [ $# -lt 2 ]; then
    # A run that cannot be made (exit 77, a tool missing) skips the test.
    for run in 1 2 "1 composited"; do
        status=0
        bash "$0" "$1" $run || status=$?
        [ "$status" = 0 ] || exit "$status"
    done
    exit 0
fi
source "$(dirname "$0")/lib.sh"
require_tools convert import
BINARY=$1
S=$2 # device pixels per design pixel
COMPOSITED=${3:+1}

[ "$S" = 1 ] || { export E2E_SCREEN=2048x1536x24 QT_SCALE_FACTOR=$S; }
start_desktop
if [ -n "$COMPOSITED" ]; then
    # A compositing manager (without shadows) owns the screen's _NET_WM_CM_S0.
    xcompmgr -n >"$E2E_TMP/xcompmgr.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_for 10 selection_owned _NET_WM_CM_S0 || fail "xcompmgr did not start: $(cat "$E2E_TMP/xcompmgr.log")"
fi
start_program "$BINARY"
read -r mx my _ _ < <(window_geometry "$MAIN_WINDOW")
[ "$mx $my" = "$((237 * S)) $((138 * S))" ] || fail "main window at $mx,$my"

# Design pixels in the main window's client area to the screen.
main_click() { xdotool mousemove $((mx + (4 + $1) * S)) $((my + (23 + $2) * S)) click 1; }
about_button() { main_click 328 293; }

about_window() { xdotool search --onlyvisible --name '^О программе$' 2>/dev/null | grep .; }
about_count() { xdotool search --onlyvisible --name '^О программе$' 2>/dev/null | wc -l; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
about_at() { # X Y in design pixels
    local ax ay
    read -r ax ay _ _ < <(window_geometry "$ABOU")
    [ "$ax $ay" = "$(($1 * S)) $(($2 * S))" ]
}
expect_about_at() {
    wait_for 5 about_at "$1" "$2" ||
        fail "about window at $(window_geometry "$ABOU"), expected $(($1 * S)),$(($2 * S)) (${3:-})"
}

# drag X Y DX DY: press at window point (design pixels), move in steps, release.
drag() {
    local ax ay i
    read -r ax ay _ _ < <(window_geometry "$ABOU")
    local x=$((ax + $1 * S)) y=$((ay + $2 * S))
    xdotool mousemove "$x" "$y" mousedown 1
    for i in 1 2 3 4 5 6; do
        xdotool mousemove $((x + $3 * S * i / 6)) $((y + $4 * S * i / 6))
        sleep 0.05
    done
    xdotool mouseup 1
}

# check_shape BENEATH SHOT AX AY: in the ellipse's bounding box (with a margin),
# each row shows what lies beneath up to its first changed pixel from either
# side, and that pixel is the window's lime; the lime rows span the ellipse.
check_shape() {
    local m=3
    local crop="$((275 * S + 2 * m))x$((181 * S + 2 * m))+$(($3 + 133 * S - m))+$(($4 + 119 * S - m))"
    local report
    report=$(awk -v m="$m" -v S="$S" '
        FNR == 1 { file++; n = 0; next }
        FNR == 2 { w = $1; h = $2; next }
        FNR == 3 { next }
        { for (i = 1; i <= NF; i++) { if (file == 1) changed[n] = $i; else lime[n] = $i; n++ } }
        END {
          for (y = 0; y < h; y++) {
            for (l = 0; l < w && !changed[y * w + l]; l++);
            for (r = w - 1; r > l && !changed[y * w + r]; r--);
            if (l == w) continue
            if (first == "") first = y; last = y
            if (!lime[y * w + l] || !lime[y * w + r]) {
              printf "row %d: the edge at %d or %d is not lime; ", y - m, l - m, r - m
              if (++bad > 3) exit 1
            }
            if (y == m + int(90 * S)) { mid_l = l - m; mid_r = r - m }
          }
          if (bad) exit 1
          if (first != m || last != m + 181 * S - 1)
            { printf "changed rows %d to %d", first - m, last - m; exit 1 }
          if (mid_l > S || mid_r < 274 * S - 1)
            { printf "middle row from %d to %d", mid_l, mid_r; exit 1 }
        }' \
        <(convert "$1" "$2" -crop "$crop" +repage -compose difference -composite \
              -channel RGB -threshold 0 +channel -colorspace gray -threshold 0 \
              -depth 8 -compress none pgm:-) \
        <(convert "$2" -crop "$crop" +repage -fill black +opaque '#00FF00' \
              -fill white -opaque '#00FF00' -colorspace gray -depth 8 -compress none pgm:-)) ||
        fail "$(basename "$2"): the window's shape: $report"
}

# check_look BENEATH SHOT AX AY: the mask's exact shape, or with a compositing
# manager the painted ellipse with its smooth edge.
check_look() {
    if [ -z "$COMPOSITED" ]; then
        check_shape "$@"
    else
        /usr/bin/python3 "$(dirname "$0")/ellipse_check.py" "$@" "$S" ||
            fail "$(basename "$2"): the window's painted shape"
    fi
}

# shows_look BENEATH SHOT AX AY: the screen, taken into SHOT once the window
# shows as check_look expects (it may not be drawn yet); fails as it does.
shows_look() {
    # In a subshell: check_look's failure ends only it.
    _look_now() { screenshot "$2" && (check_look "$@") >/dev/null 2>&1; }
    wait_for 5 _look_now "$@" || { screenshot "$2"; check_look "$@"; }
}

# check_controls_framed SHOT AX AY: every control lies in the green ellipse:
# the background shows just inside its outer corners (the title's top corners
# touch the ellipse by design: its top middle instead).
check_controls_framed() {
    local names=() format= name px py c i=0
    while read -r name px py; do
        names+=("$name at $px,$py")
        format+="%[hex:p{$(($2 + (px + 4) * S)),$(($3 + (py + 23) * S))}]\n"
    done <<'EOF'
RAhtLabel1 262 113
RAhtLabel1 185 147
RAhtLabel1 338 147
Label4 153 152
Label4 387 152
Label5 185 168
Label5 338 168
Label6 134 184
Label6 400 184
Label3 185 208
Label3 338 208
GroupBox2 211 261
GroupBox2 324 261
SpeedButton1 337 233
SpeedButton1 357 252
EOF
    while read -r c; do
        [ "$c" = 00FF00 ] || fail "$(basename "$1"): ${names[i]} is not on green but on #$c"
        i=$((i + 1))
    done < <(convert "$1" -format "$format" info:)
    [ "$i" = "${#names[@]}" ] || fail "read $i of ${#names[@]} pixels of $1"
}

screenshot "$E2E_TMP/beneath_main.png"

# Shown by the about button at its own place, in front, and active.
about_button
wait_for 10 about_window || fail "the about button showed no about window"
ABOU=$(about_window)
expect_about_at 192 107 "first show"
# See-through (a visual with alpha) where composited, opaque under the mask alone.
depth=$(xwininfo -id "$ABOU" | awk '/Depth:/ { print $NF }')
[ "$depth" = "$([ -n "$COMPOSITED" ] && echo 32 || echo 24)" ] ||
    fail "the about window's depth is $depth${COMPOSITED:+ under a compositing manager}"
read -r _ _ aw ah < <(window_geometry "$ABOU")
[ "$aw $ah" = "$((544 * S)) $((375 * S))" ] || fail "about window is ${aw}x$ah"
wait_for 5 active_is "$ABOU" || fail "the about window is not active"

# No taskbar button of its own: the program has one presence, the main window's.
xprop -id "$ABOU" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the about window has a taskbar button: $(xprop -id "$ABOU" _NET_WM_STATE)"

# Window switchers (icewm's Alt+Tab) and pagers list it all the same, by its
# title or its icon name: the reader's words, never the design's caption "Abou".
for prop in WM_NAME _NET_WM_NAME _NET_WM_ICON_NAME; do
    value=$(LC_ALL=C.UTF-8 xprop -id "$ABOU" "$prop")
    [ "${value#*= }" = '"О программе"' ] || fail "the about window's $value"
done
value=$(LC_ALL=C.UTF-8 xprop -id "$ABOU" WM_ICON_NAME)
grep -Eq 'not found|= "О программе"$' <<<"$value" || fail "the about window's $value"

# icewm gives it no frame: no extents, and its frame window is the window itself.
extents=$(xprop -id "$ABOU" _NET_FRAME_EXTENTS)
grep -Eq '= 0, 0, 0, 0$|not found' <<<"$extents" || fail "icewm framed the about window: $extents"
frame=$(xwininfo -children -id "$ABOU" | awk '/Parent window id/ {print $4}')
[ "$(window_geometry "$frame")" = "$(window_geometry "$ABOU")" ] ||
    fail "icewm frame $(window_geometry "$frame") around $(window_geometry "$ABOU")"

# Over the main window: green ellipse, the view and toolbar around it.
shows_look "$E2E_TMP/beneath_main.png" "$E2E_TMP/over_main.png" $((192 * S)) $((107 * S))
check_controls_framed "$E2E_TMP/over_main.png" $((192 * S)) $((107 * S))

# A press inside the rectangle but outside the ellipse reaches the main
# window's view beneath: the main window becomes the active one.
xdotool mousemove $(((192 + 140) * S)) $(((107 + 125) * S)) click 1
wait_for 5 active_is "$MAIN_WINDOW" || fail "a press outside the ellipse did not reach the main window"
about_at 192 107 || fail "a press outside the ellipse moved the about window"

# Dragged by its background (left of the texts) by the drag's distance, below
# the main window over the bare desktop (icewm keeps the whole rectangle
# above its taskbar).
drag 145 180 40 260
expect_about_at 232 367 "dragged by the background"
shows_look "$E2E_TMP/beneath_main.png" "$E2E_TMP/over_desktop.png" $((232 * S)) $((367 * S))
check_controls_framed "$E2E_TMP/over_desktop.png" $((232 * S)) $((367 * S))

# A press on a label or on the title does not drag it. After each drag the
# main window is activated and then the about button brings the about window
# to the front: once it is active, the drag's moves have been handled before.
for grip in "$((152 + 4 + 20)) $((152 + 23 + 6))" "$((184 + 4 + 40)) $((112 + 23 + 15))"; do
    read -r gx gy <<<"$grip"
    drag "$gx" "$gy" -60 -40
    xdotool windowactivate "$MAIN_WINDOW"
    wait_for 5 active_is "$MAIN_WINDOW" || fail "the main window did not become active"
    about_button
    wait_for 5 active_is "$ABOU" || fail "the about button did not bring the about window to the front"
    about_at 232 367 || fail "a drag from $gx,$gy moved the about window to $(window_geometry "$ABOU")"
done
# Still one window after the about button.
[ "$(about_count)" = 1 ] || fail "$(about_count) about windows"

# X hides it; the about button shows it where it was dragged to.
xdotool mousemove $(((232 + 4 + 347) * S)) $(((367 + 23 + 243) * S)) click 1
wait_for 5 sh -c "! xwininfo -id $ABOU | grep -q IsViewable" || fail "X did not hide the about window"
about_button
wait_for 10 about_window || fail "the about button did not show the about window again"
ABOU=$(about_window)
expect_about_at 232 367 "shown again"
[ "$(about_count)" = 1 ] || fail "$(about_count) about windows after showing it again"
# The window manager dropped its state when it was hidden: still no taskbar button.
about_skips_taskbar() { xprop -id "$ABOU" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 5 about_skips_taskbar ||
    fail "the about window shown again has a taskbar button: $(xprop -id "$ABOU" _NET_WM_STATE)"

# The exit button ends the program while the about window shows.
click_exit
wait_program_exit 10 || fail "the exit button did not end the program with the about window open"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS"
check_program_log
echo "PASS: about window at scale $S${COMPOSITED:+, composited}"
if [ "${E2E_KEEP:-0}" = 1 ]; then echo "screenshots in $E2E_TMP"; fi
