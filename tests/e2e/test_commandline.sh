#!/usr/bin/env bash
# The real program started from a terminal without any display: --help and
# --version answer without one, and a plain start says in one line that no
# display could be opened and ends with status 1 instead of aborting.
set -euo pipefail
BINARY=$1
TMP=$(mktemp -d /tmp/mysletka-cli.XXXXXX)
trap 'rm -rf "$TMP"' EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in out err; do [ -s "$TMP/$f" ] && { echo "--- std$f:" >&2; cat "$TMP/$f" >&2; }; done
    exit 1
}

# run [VAR=value...] -- [ARGS...]: the program with no display settings but
# those given, with its own home and runtime folders; sets STATUS.
run() {
    local settings=()
    while [ "$1" != -- ]; do settings+=("$1"); shift; done
    shift
    mkdir -p "$TMP/home" && mkdir -p -m 700 "$TMP/runtime"
    STATUS=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        HOME="$TMP/home" XDG_RUNTIME_DIR="$TMP/runtime" "${settings[@]}" \
        timeout 60 "$BINARY" "$@" >"$TMP/out" 2>"$TMP/err" </dev/null || STATUS=$?
}

run -- --version
[ "$STATUS" = 0 ] || fail "--version: status $STATUS"
[ "$(cat "$TMP/out")" = "mysletka ${MYSLETKA_VERSION:?from CTest}" ] || fail "--version printed '$(cat "$TMP/out")'"
[ ! -s "$TMP/err" ] || fail "--version wrote to stderr"

run -- -platform xcb --help ignored
[ "$STATUS" = 0 ] || fail "--help: status $STATUS"
grep -q '^Использование: mysletka' "$TMP/out" || fail "--help has no usage line"
grep -q -- '--version' "$TMP/out" || fail "--help does not name --version"
[ ! -s "$TMP/err" ] || fail "--help wrote to stderr"

if [ -w /dev/full ]; then
    STATUS=0
    env -u DISPLAY "$BINARY" --version >/dev/full 2>/dev/null || STATUS=$?
    [ "$STATUS" = 1 ] || fail "--version into a full disk: status $STATUS"
fi

# No display at all, a display that is not there, a Wayland socket that is not
# there: each ends the same way, whatever other arguments there are.
cases=(
    "none|--"
    "ignored arguments|-- page2 --verbose"
    "X display not there|DISPLAY=:987 --"
    "Wayland socket not there|WAYLAND_DISPLAY=no-such-wayland XDG_SESSION_TYPE=wayland --"
)
for c in "${cases[@]}"; do
    name=${c%%|*}
    read -r -a words <<<"${c#*|}"
    run "${words[@]}"
    [ "$STATUS" = 1 ] || fail "$name: status $STATUS, not 1 (134 is an abort)"
    [ ! -s "$TMP/out" ] || fail "$name: wrote to stdout"
    [ "$(wc -l <"$TMP/err")" = 1 ] || fail "$name: $(wc -l <"$TMP/err") lines on stderr, not one"
    grep -q '^mysletka: не удалось открыть дисплей' "$TMP/err" || fail "$name: no display line"
    ! grep -qi 'plugin' "$TMP/err" || fail "$name: Qt's plugin text came through"
    # Nothing was written on the way out.
    [ -z "$(ls -A "$TMP/home")" ] || fail "$name: files in the home folder: $(ls -A "$TMP/home")"
    echo "ok: $name: $(cat "$TMP/err")"
done
echo "PASS: command line"
