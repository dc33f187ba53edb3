#!/usr/bin/env bash
# A long random walk through the real program: page and tab switches by mouse
# and by keyboard, searches that hit, miss (with every answer to the
# confirmation) or have no text, the font and colour choosers accepted and
# cancelled (custom colours added), the tray with and without a dialog open,
# and the about window. Each step is checked from outside, the keyboard focus
# over AT-SPI; at the end the program must still run and its resident memory
# must have grown by less than 2 MiB since step 100.
#   STEPS=n (default 150)  SEED=n to replay a walk (the seed is printed)
# Runs on a private D-Bus session bus of its own, for the accessibility bus.
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
require_tools python3 import
BINARY=$1

start_desktop
# Qt's own switch: export the accessibility tree though no screen reader asked.
start_program env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$BINARY"
# The program's home must stay empty; the walk's own tools get another one.
PROGRAM_HOME=$HOME
mkdir -p "$E2E_TMP/walk-home"
HOME="$E2E_TMP/walk-home" PROGRAM_HOME=$PROGRAM_HOME PROGRAM_PID=$PROGRAM_PID \
    MAIN_WINDOW=$MAIN_WINDOW STEPS=${STEPS:-150} SEED=${SEED:-} \
    /usr/bin/python3 "$(dirname "$0")/soak.py" || fail "the walk failed (see above)"
program_alive || fail "the program ended during the walk"
check_program_log
echo "PASS: soak"
