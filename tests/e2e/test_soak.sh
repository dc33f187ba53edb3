#!/usr/bin/env bash
# A long random walk through the real program: page and tab switches, searches
# that hit and miss with every answer to the confirmation, the font and colour
# choosers accepted and cancelled, the tray and the about window. Each step is
# checked from outside; at the end the program must still run and its resident
# memory must have grown by less than 2 MiB since step 100.
#   STEPS=n (default 150)  SEED=n to replay a walk (the seed is printed)
source "$(dirname "$0")/lib.sh"
require_tools python3 import
BINARY=$1

start_desktop
start_program "$BINARY"
PROGRAM_PID=$PROGRAM_PID MAIN_WINDOW=$MAIN_WINDOW STEPS=${STEPS:-150} SEED=${SEED:-} \
    python3 "$(dirname "$0")/soak.py" || fail "the walk failed (see above)"
program_alive || fail "the program ended during the walk"
check_program_log
echo "PASS: soak"
