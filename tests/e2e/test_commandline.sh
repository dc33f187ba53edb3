#!/usr/bin/env bash
# The real program started from a terminal without any display: --help and
# --version answer without one, and a plain start says in one line that no
# display could be opened and ends with status 1 instead of aborting.
set -euo pipefail
BINARY=$1
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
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

# The terminal's answers load nothing but the C library: no Qt, no display.
if ldd "$BINARY" | grep -E 'libQt|libstdc|libxcb|libX11'; then
    fail "the command links more than the C library"
fi

run -- --version
[ "$STATUS" = 0 ] || fail "--version: status $STATUS"
[ "$(head -1 "$TMP/out")" = "mysletka ${MYSLETKA_VERSION:?from CTest}" ] || fail "--version printed '$(cat "$TMP/out")'"
# A copyright line as the package's copyright file has it, and the licence.
holder=$(sed -n '/^Files: \*$/,/^$/ s/^Copyright: \(.*\) <.*$/\1/p' "${SOURCE:?}/packaging/copyright")
[ "$(sed -n 2p "$TMP/out")" = "Copyright (C) $holder" ] || fail "--version's copyright line: $(sed -n 2p "$TMP/out")"
grep -q 'GPL-2.0-or-later' "$TMP/out" || fail "--version names no licence"
[ ! -s "$TMP/err" ] || fail "--version wrote to stderr"

# --help and the errors follow the locale, as the manual does: Russian under
# a Russian locale (LC_ALL, then LC_MESSAGES, then LANG), English otherwise.
for c in "C.UTF-8||^Usage: mysletka" "||^Usage: mysletka" "|ru_RU.UTF-8|^Использование: mysletka" \
         "en_US.UTF-8|ru_RU.UTF-8|^Usage: mysletka"; do
    IFS='|' read -r all lang want <<<"$c"
    for help in --help -h; do
        run LC_ALL="$all" LANG="$lang" -- -platform xcb "$help" ignored
        [ "$STATUS" = 0 ] || fail "$help (LC_ALL=$all LANG=$lang): status $STATUS"
        grep -q "$want" "$TMP/out" || fail "$help (LC_ALL=$all LANG=$lang): no '$want': $(head -1 "$TMP/out")"
        grep -q -- '--version' "$TMP/out" || fail "$help does not name --version"
        [ ! -s "$TMP/err" ] || fail "$help wrote to stderr"
    done
done
run LANG=ru_RU.UTF-8 LC_ALL= -- --version
grep -q '^Лицензия' "$TMP/out" || fail "--version is not Russian under LANG=ru_RU.UTF-8"
echo "ok: --help, -h and --version, in the locale's language"

# Nowhere to write: status 2, as for every answer.
if [ -w /dev/full ]; then
    for what in --help --version --random "--find медвед"; do
        STATUS=0
        # shellcheck disable=SC2086
        env -u DISPLAY "$BINARY" $what >/dev/full 2>"$TMP/err" || STATUS=$?
        [ "$STATUS" = 2 ] || fail "$what into a full disk: status $STATUS"
    done
    echo "ok: a full disk: status 2"
fi

# Options it does not know, or used wrongly: one line naming it and pointing to
# --help, status 2, and nothing graphical started (no display message).
for c in "unknown short|-x|unknown option '-x'" "unknown long|--finde|unknown option '--finde'" \
         "-h with a value|--help=1|option '--help' takes no value" \
         "a Qt option without its value|-session|option '-session' needs a value" \
         "find and random|--find медвед --random|'--find' cannot be combined with '--random'" \
         "an argument for the window|page2|unexpected argument 'page2'" \
         "no words|--find|--find: give the words to find" \
         "only --|--find --|--find: give the words to find" \
         "empty word|--find ''|--find: give the words to find" \
         "not UTF-8|--find \$'\\xff\\xfe'|--find: an argument is not UTF-8" \
         "a cut character at the end|--find \$'закон\\xd0'|--find: an argument is not UTF-8"; do
    IFS='|' read -r name args want <<<"$c"
    eval "run -- $args"
    [ "$STATUS" = 2 ] || fail "$name: status $STATUS"
    [ ! -s "$TMP/out" ] || fail "$name: wrote to stdout"
    [ "$(wc -l <"$TMP/err")" = 1 ] || fail "$name: $(wc -l <"$TMP/err") lines on stderr"
    grep -qxF "mysletka: $want; see 'mysletka --help'" "$TMP/err" || fail "$name: $(cat "$TMP/err")"
    echo "ok: $name: $(cat "$TMP/err")"
done
run LC_ALL= LANG=ru_RU.UTF-8 -- --finde
grep -qxF "mysletka: неизвестный параметр «--finde»; см. «mysletka --help»" "$TMP/err" ||
    fail "the error is not Russian under LANG=ru_RU.UTF-8: $(cat "$TMP/err")"

# No display at all, a display that is not there, a Wayland socket that is not
# there: each ends the same way, whatever other arguments there are.
cases=(
    "none|--"
    "Qt's options, as a session manager or a user gives them|-- -session 10d2e3f_1 -platform xcb --reverse"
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

# --find and --random, still without any display. The expected entries are
# worked out here from the page texts themselves: paragraphs between blank
# lines, headings left out, compared in small letters.
PAGES=${2:?the folder of the generated pages}
LAWS=${3:?the laws text}
expected_entries() {
    python3 - "$PAGES/page1.txt" "$PAGES/page2.txt" "$LAWS" "$@" <<'PY'
import sys
paths = sys.argv[1:4]
terms = [t.lower().replace('ё', 'е') for a in sys.argv[4:] for t in a.split() if len(t) > 1]  # one letter: left out; е for ё
out = []
for n, path in enumerate(paths):
    lines = open(path, encoding="utf-8").read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    paras, cur = [], []
    for line in lines + [""]:
        if line.strip():
            cur.append(line.rstrip())
        elif cur:
            paras.append(cur)
            cur = []
    if n == 1:
        paras = paras[1:]  # "NEW"
    if n == 2:
        keep, after_title = [], False
        for p in paras:
            if len(p) == 1 and p[0] == lines[0].rstrip():
                after_title = True
            elif after_title:
                after_title = False
            else:
                keep.append(p)
        paras = keep
    for p in paras:
        text = "\n".join(p).lower().replace('ё', 'е')
        # No words: every entry (what --random picks from).
        if (terms and all(t in text for t in terms)) or len(sys.argv) == 4:
            out.append("\n".join(p) + "\n")
print("\n".join(out), end="")
PY
}

run -- --find МЕДВЕДЯ Сфотографировать
[ "$STATUS" = 0 ] || fail "--find one law: status $STATUS"
[ ! -s "$TMP/err" ] || fail "--find wrote to stderr"
[ "$(grep -c . "$TMP/out")" -ge 2 ] || fail "--find one law: not the whole entry"
expected_entries медведя сфотографировать >"$TMP/want"
[ "$(grep -c '^$' "$TMP/want")" = 0 ] && [ -s "$TMP/want" ] || fail "the bear law is not one entry"
cmp -s "$TMP/out" "$TMP/want" || fail "--find one law printed: $(cat "$TMP/out")"
cp "$TMP/want" "$TMP/want.bear"
echo "ok: --find one law: $(head -1 "$TMP/out")"

# entries_check same|more|prefix A B: the entries printed in B, each once, are
# those of A (same), include all of A (more), or begin with A's (prefix).
entries_check() {
    python3 - "$@" <<'PY'
import sys
def entries(path):
    text = open(path, encoding="utf-8").read()
    return [e + "\n" for e in text.rstrip("\n").split("\n\n")] if text else []
mode, want, got = sys.argv[1], entries(sys.argv[2]), entries(sys.argv[3])
if len(set(got)) != len(got):
    sys.exit("an entry printed twice")
if mode == "same":
    sys.exit(0 if got == want else "other entries")
missing = [e for e in want if e not in got]
if missing:
    sys.exit("entries missing: %s" % missing[:3])
if mode == "prefix":
    # The entries of the second list come first in the first, in its order.
    sys.exit(0 if got[:len(want)] == want else "not the leading entries")
PY
}

for words in "медвед"; do
    read -r -a w <<<"$words"
    run -- --find "${w[@]}"
    expected_entries "${w[@]}" >"$TMP/want"
    [ "$STATUS" = 0 ] || fail "--find $words: status $STATUS"
    cmp -s "$TMP/out" "$TMP/want" || { diff "$TMP/want" "$TMP/out" | head >&2; fail "--find $words: other entries"; }
    echo "ok: --find $words: $(grep -c '^$' "$TMP/out") blank lines between entries"
done
# Any form of a word: «медведь» finds every entry about bears (медведя,
# медведем), in page order; «законы» what «закон» finds as a word form, first;
# what holds a word only inside a longer one (законодателей) still found.
run -- --find медведь
expected_entries медвед >"$TMP/want"
[ "$STATUS" = 0 ] || fail "--find медведь: status $STATUS"
cmp -s "$TMP/out" "$TMP/want" || { diff "$TMP/want" "$TMP/out" | head >&2; fail "--find медведь: other entries"; }
expected_entries медведь >"$TMP/typed"
[ "$(grep -c '^$' "$TMP/want")" -gt "$(grep -c '^$' "$TMP/typed")" ] ||
    fail "--find медведь: no entry that holds another form only"
echo "ok: --find медведь: $(grep -c "^$" "$TMP/out") blank lines between entries, as медвед"
for words in "ЗАКОН ШТАТЕ" "в штате алабама" "закон"; do
    read -r -a w <<<"$words"
    run -- --find "${w[@]}"
    expected_entries "${w[@]}" >"$TMP/want"
    [ "$STATUS" = 0 ] || fail "--find $words: status $STATUS"
    entries_check more "$TMP/want" "$TMP/out" || fail "--find $words: an entry found inside the text is missing"
    echo "ok: --find $words: $(grep -c . "$TMP/want") lines inside the text, $(grep -c . "$TMP/out") printed"
done
cp "$TMP/out" "$TMP/law"
run -- --find законы
[ "$STATUS" = 0 ] || fail "--find законы: status $STATUS"
entries_check prefix "$TMP/out" "$TMP/law" || fail "--find законы: not what закон finds first"
[ "$(wc -l <"$TMP/law")" -gt "$(wc -l <"$TMP/out")" ] || fail "--find закон: nothing inside longer words"
echo "ok: --find законы: the first $(grep -c '^$' "$TMP/out") entries of --find закон"

run -- --find я
[ "$STATUS" = 1 ] && [ ! -s "$TMP/out" ] && [ ! -s "$TMP/err" ] || fail "--find я: status $STATUS"
run -- --find zzzzqqq
[ "$STATUS" = 1 ] && [ ! -s "$TMP/out" ] && [ ! -s "$TMP/err" ] || fail "--find nothing: status $STATUS"
echo "ok: nothing found: status 1, silent"

run -- --find=МЕДВЕДЯ Сфотографировать
cmp -s "$TMP/out" "$TMP/want.bear" || fail "--find=WORDS differs from --find WORDS"
# е for ё: the page writes «кошелёк».
run -- --find кошелек
[ "$STATUS" = 0 ] && grep -q 'кошелёк' "$TMP/out" || fail "--find кошелек: status $STATUS"
run -- --find КОШЕЛЁК
cmp -s "$TMP/out" <(env -u DISPLAY "$BINARY" --find кошелек) || fail "е and ё find other entries"
echo "ok: --find=WORDS, е for ё"

expected_entries >"$TMP/all"
for i in 1 2 3; do
    run -- --random
    [ "$STATUS" = 0 ] && [ ! -s "$TMP/err" ] || fail "--random: status $STATUS"
    python3 - "$TMP/out" "$TMP/all" <<'PY' || fail "--random printed no entry of the pages: $(cat "$TMP/out")"
import sys
one = open(sys.argv[1], encoding="utf-8").read()
entries = open(sys.argv[2], encoding="utf-8").read().split("\n\n")
entries = [e if e.endswith("\n") else e + "\n" for e in entries]
sys.exit(0 if one in entries else 1)
PY
done
echo "ok: --random: $(head -1 "$TMP/out")"

# Standard output closed, or a pipe nobody reads: quiet, status 2.
STATUS=0
env -u DISPLAY -u WAYLAND_DISPLAY "$BINARY" --random >&- 2>"$TMP/err" || STATUS=$?
[ "$STATUS" = 2 ] && [ ! -s "$TMP/err" ] || fail "--random with stdout closed: status $STATUS"
python3 - "$BINARY" <<'PY' || fail "--find into a closed pipe"
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
p = subprocess.run([sys.argv[1], "--find", "медвед"], stdout=w, stderr=subprocess.PIPE, env=env)
print("closed pipe: status", p.returncode, "stderr", repr(p.stderr))
sys.exit(0 if p.returncode == 2 and not p.stderr else 1)
PY
echo "ok: closed output: status 2, silent"
echo "PASS: --find and --random"
