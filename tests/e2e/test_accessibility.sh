#!/usr/bin/env bash
# The program as a screen reader sees it: the main window's controls over
# AT-SPI with their Russian names, roles and states, and the text of page 1
# with its caret. Runs on a private D-Bus session bus of its own.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
# Debian's python3-pyatspi is for the system python.
require_python_modules /usr/bin/python3 pyatspi
BINARY=$1
CHECK="/usr/bin/python3 $(dirname "$0")/a11y_check.py"
# The page-1 text the build generated, to compare the view's first line with.
PAGE1="$(dirname "$BINARY")/../documents/generated/page1.txt"
[ -f "$PAGE1" ] || fail "no generated page 1 at $PAGE1"

start_desktop

# Qt's own switch: export the tree even though no screen reader asked for it.
start_program env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$BINARY"

$CHECK "$PROGRAM_PID" "$PAGE1" wait || fail "accessibility tree"

# The caret the keyboard moves is the one AT-SPI reports.
read -r x y _ _ < <(window_geometry "$MAIN_WINDOW")
xdotool mousemove $((x + 4 + 100)) $((y + 23 + 100)) click 1
xdotool key ctrl+End
$CHECK "$PROGRAM_PID" "$PAGE1" caret-at-end || fail "caret after Ctrl+End"

click_exit
wait_program_exit 10 || fail "the exit button did not end the program"
check_program_log
echo "PASS: accessibility"
