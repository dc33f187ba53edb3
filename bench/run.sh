#!/usr/bin/env bash
# Runs every benchmark against its baseline and prints the figures.
#   bench/run.sh BUILD_DIR [PAIRS]     (./dev bench builds BUILD_DIR first)
# Start-up runs on a private Xvfb with icewm and on sway, like the end-to-end
# tests, without and with a screen reader's accessibility on; the find-next
# benchmark needs no screen (offscreen), nor the terminal's answers. CALLGRIND_RUNS (default 3) sets how
# many callgrind runs each program gets per case. The last table sums up the
# start-up and provider rows, each a ratio program/floor with its spread.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
PAIRS=${2:-30}
CALLGRIND_RUNS=${CALLGRIND_RUNS:-3}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MYSLETKA_APP_ID=$(sed -n 's/^MYSLETKA_APP_ID:STRING=//p' "$BUILD/CMakeCache.txt"); export MYSLETKA_APP_ID
export LC_ALL=C.UTF-8

# shellcheck source=../tests/e2e/lib.sh
source "$ROOT/tests/e2e/lib.sh"

app=$BUILD/bench/bench_startup_mysletka
base=$BUILD/bench/bench_startup_baseline

qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
     "$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)," \
     "Debian $(cat /etc/debian_version), Qt $qt_version"
echo "build: $BUILD ($(grep -m1 CMAKE_BUILD_TYPE: "$BUILD/CMakeCache.txt" | cut -d= -f2))"
echo

# Rows for the summary: label|A|B|median ratio|low|high (see startup_runner.cpp).
export BENCH_SUMMARY=$E2E_TMP/summary
: >"$BENCH_SUMMARY"

# instructions LABEL: each program CALLGRIND_RUNS times under callgrind, in
# turn, up to the same exit right after the first paint; the median count of
# each, the median of the run-by-run ratios and their range.
instructions() {
    local label=$1 i out counts=()
    for ((i = 1; i <= CALLGRIND_RUNS; i++)); do
        for program in "$app" "$base"; do
            out=$E2E_TMP/callgrind.$i.$(basename "$program")
            valgrind --tool=callgrind --callgrind-out-file="$out" "$program" >/dev/null 2>"$out.log" ||
                { cat "$out.log" >&2; return 1; }
            counts+=("$(awk '/^summary:/ {print $2}' "$out")")
        done
    done
    printf '%s\n' "${counts[@]}" | awk -v label="$label" -v summary="$BENCH_SUMMARY" \
        -v instr_a="$E2E_TMP/instructions.A" '
        function median(v, n,   i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
        { if (NR % 2) a[++n] = $1; else { b[n] = $1; r[n] = a[n] / $1 } }
        END {
            lo = hi = r[1]; for (i = 1; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
            ma = median(a, n); mb = median(b, n); mr = median(r, n)
            printf "%-30s %14s %14s %10s   %s\n", "", "A", "B", "ratio A/B", "range"
            printf "%-30s %14d %14d %10.3f   %.3f..%.3f\n", "instructions (Ir)", ma, mb, mr, lo, hi
            printf "%s|%.1f|%.1f|%.3f|%.3f|%.3f\n", label, ma / 1e6, mb / 1e6, mr, lo, hi >> summary
            printf "%d\n", ma > instr_a }'
    echo "($CALLGRIND_RUNS runs each, in turn; millions in the summary)"
}

# A session bus of its own with the accessibility bus on, as a screen reader
# leaves it (Orca sets ScreenReaderEnabled): Qt then exports the window to
# assistive technology from the start.
start_screen_reader_bus() {
    local reply
    reply=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$reply")
    E2E_PIDS+=("$(sed -n 2p <<<"$reply")")
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
        variant:boolean:true >/dev/null || fail "the accessibility bus did not start"
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || fail "the accessibility bus has no address"
    E2E_OWN_SESSION=1 # its launcher is ended with the run (lib.sh)
}

echo "== start-up to the first paint: A = the program, B = bare QPlainTextEdit window"
echo "   (Xvfb with icewm, no screen reader, $PAIRS pairs run A B A B ...)"
start_desktop 1
export QT_QPA_PLATFORM=xcb
BENCH_SUMMARY_PREFIX="X11: " "$BUILD/bench/bench_startup_runner" paint "$PAIRS" "$app" "$base"
echo
echo "== instructions to the first paint, X11 (valgrind --tool=callgrind)"
instructions "X11: instructions to first paint"
ia=$(cat "$E2E_TMP/instructions.A")
echo

echo "== start-up to the first paint through the command: A = its front, which starts B; B = the program"
echo "   (the front as /usr/bin/mysletka is, starting the start-up benchmark; $PAIRS pairs)"
BENCH_SUMMARY= "$BUILD/bench/bench_startup_runner" paint "$PAIRS" "$BUILD/bench/bench_front" "$app"
echo
echo "== instructions of the command's front, to its exec, against the program's own start-up"
# The front alone up to its exec, which fails there (and an error line it
# prints then).
valgrind --tool=callgrind --callgrind-out-file="$E2E_TMP/callgrind.front" \
    "$BUILD/bench/bench_front_alone" >/dev/null 2>&1 || true  # status 1: no program to start
ifront=$(awk '/^summary:/ {print $2}' "$E2E_TMP/callgrind.front")
awk -v f="$ifront" -v a="$ia" 'BEGIN {
    printf "%-30s %14d %14s %10.4f\n", "the command'"'"'s front, to its exec", f, "", f / a }'
echo

# On a display of its own: the accessibility bus's launcher marks the X
# display it starts on, and Qt turns accessibility on for every program there.
echo "== the same with a screen reader's accessibility on (the accessibility bus on)"
start_desktop 1
export QT_QPA_PLATFORM=xcb
start_screen_reader_bus
BENCH_SUMMARY_PREFIX="X11, screen reader: " \
    "$BUILD/bench/bench_startup_runner" paint "$PAIRS" "$app" "$base"
echo
instructions "X11, screen reader: instructions to first paint"
x11_bus=$DBUS_SESSION_BUS_ADDRESS
unset DBUS_SESSION_BUS_ADDRESS
echo

echo "== the first frame on Wayland (sway): from the spawn to sway mapping the window"
start_sway
BENCH_SUMMARY_PREFIX="Wayland: " "$BUILD/bench/bench_startup_runner" sway "$PAIRS" "$app" "$base"
echo
echo "== instructions to the first paint, Wayland (callgrind)"
instructions "Wayland: instructions to first paint"
echo
echo "== the same on Wayland with a screen reader's accessibility on"
export DBUS_SESSION_BUS_ADDRESS=$x11_bus
BENCH_SUMMARY_PREFIX="Wayland, screen reader: " \
    "$BUILD/bench/bench_startup_runner" sway "$PAIRS" "$app" "$base"
echo
instructions "Wayland, screen reader: instructions to first paint"
unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
echo

echo "== find-next on page 1 (offscreen)"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_findnext"

echo
echo "== desktop search provider: A = mysletka-search-provider, B = bare Qt D-Bus service"
echo "   (each started by a private bus on the first query, $PAIRS pairs run A B A B ...)"
/usr/bin/python3 "$ROOT/bench/provider_bench.py" "$BUILD/searchprovider/mysletka-search-provider" \
    "$BUILD/bench/bench_provider_baseline" "$PAIRS"
echo
echo "== one query over the three pages"
"$BUILD/bench/bench_entrysearch"

echo
echo "== the terminal against fortune (fortune-mod, fortunes-ru), no display"
/usr/bin/python3 "$ROOT/bench/terminal_bench.py" "$BUILD/bench/bench_rss_runner" \
    "$BUILD/reader/mysletka" /usr/games/fortune "$PAIRS"

echo
echo "== summary: program / floor, median ratio and spread (wall and memory: quartiles"
echo "   of the pair-by-pair ratios; instructions: range over the callgrind runs)"
awk -F'|' '{ printf "%-58s %10s %10s %8s   %s..%s\n", $1, $2, $3, $4, $5, $6 }
    BEGIN { printf "%-58s %10s %10s %8s   %s\n", "", "A", "B", "A/B", "spread" }' "$BENCH_SUMMARY"
