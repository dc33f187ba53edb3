#!/usr/bin/env bash
# The caption's title on real desktops: the first frame shows the bitmap the
# build drew of it, and once that frame is out the program draws the title
# itself. What the screen then shows must be that bitmap, pixel for pixel: on
# X11 with icewm at 100 % and at 200 %, and on sway.
source "$(dirname "$0")/lib.sh"
require_tools convert compare import grim
BINARY=$1
PREPARED="$(dirname "$BINARY")/../resources/caption"
[ -f "$PREPARED/1x.key" ] || fail "no prepared title in $PREPARED"

# title_matches SHOT X Y SCALE: the title's part of the caption strip in the
# screenshot, the strip's top left at X,Y, is the prepared bitmap of SCALE.
title_matches() {
    local shot=$1 x=$2 y=$3 s=$4 box left width
    # The box is centred between the icon (2..17) and the minimise button
    # (strip width - 36); the bitmap takes 4 pixels more either side.
    box=$(tail -n1 "$PREPARED/${s}x.key")
    left=$((20 + (351 - box) / 2 - 4))
    width=$((box + 8))
    convert -size "$((width * s))x$((19 * s))" -depth 8 "BGRA:$PREPARED/${s}x.argb" \
        -alpha off "$E2E_TMP/prepared.png"
    convert "$shot" -crop "$((width * s))x$((19 * s))+$((x + left * s))+$((y))" +repage \
        -alpha off "$E2E_TMP/shown.png"
    local differ
    differ=$(compare -metric AE "$E2E_TMP/prepared.png" "$E2E_TMP/shown.png" null: 2>&1) || true
    [ "$differ" = 0 ] || { echo "$differ pixels differ" >&2; return 1; }
}

# Drawn itself once the first frame is out: give it a moment after mapping.
settled_shot() {
    local shot=$1 previous=
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.2
        "${@:2}" "$shot"
        [ -n "$previous" ] && cmp -s "$shot" "$previous" && return 0
        cp "$shot" "$E2E_TMP/previous.png"
        previous=$E2E_TMP/previous.png
    done
}

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    E2E_SCREEN=$((1024 * scale))x$((768 * scale))x24 start_desktop
    start_program "$BINARY"
    read -r x y _ _ < <(window_geometry "$MAIN_WINDOW")
    settled_shot "$E2E_TMP/x11.png" screenshot
    title_matches "$E2E_TMP/x11.png" $((x + 4 * scale)) $((y + 4 * scale)) "$scale" ||
        fail "the title on X11 at ${scale}x is not the prepared bitmap"
    click_exit
    wait_program_exit 10 || fail "the exit button did not end the program"
    check_program_log
done
unset QT_SCALE_FACTOR

start_sway
start_wayland_program "$BINARY"
read -r x y _ _ _ < <(sway_window "$TITLE_PATTERN")
settled_shot "$E2E_TMP/sway.png" grim
title_matches "$E2E_TMP/sway.png" $((x + 4)) $((y + 4)) 1 ||
    fail "the title on sway is not the prepared bitmap"
kill "$PROGRAM_PID"
wait_program_exit 10 || fail "the program did not end on SIGTERM"
check_program_log
echo "PASS: first frame"
