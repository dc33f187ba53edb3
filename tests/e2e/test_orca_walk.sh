#!/usr/bin/env bash
# What a blind reader hears: the program under Orca, the desktop's screen
# reader, driven from the keyboard only. Orca runs on the desktop's own session
# and accessibility buses (a private session bus here, with no
# StatusNotifierWatcher, so the tray stays XEmbed) and logs every utterance;
# no speech server can start, so it stays silent. The program gets no
# accessibility switch of its own: Qt answers Orca as it would on a desktop.
# The test runs as a user of its own (orca/user.sh).
source "$(dirname "$0")/orca/user.sh"
# The whole program walked from the keyboard under Orca, as a blind reader
# would, and what Orca says of each part; Orca and the program run as in
# test_orca.sh (see there: a user id of its own, Orca's debug file as the
# record of what it said).
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
require_python_modules /usr/bin/python3 pyatspi
BINARY=$1
GENERATED="$(dirname "$BINARY")/../documents/generated"
[ -f "$GENERATED/page1.txt" ] && [ -f "$GENERATED/page2.txt" ] || fail "no generated pages in $GENERATED"
WALK="/usr/bin/python3 $(dirname "$0")/atspi_walk.py"

# What Orca calls a push button: "push button" (Orca 43), "button" (Orca 48).
# Asked before Orca starts: a second Orca process, even one that only says its
# version, makes the starting one refuse to run.
ORCA_MAJOR=$(orca --version 2>/dev/null | sed -n 's/^Orca version \([0-9]*\).*/\1/p; s/^\([0-9][0-9]*\)\..*/\1/p' | head -n1)
[ -n "$ORCA_MAJOR" ] || fail "no Orca version"
if [ "$ORCA_MAJOR" -ge 48 ]; then BUTTON=button; else BUTTON="push button"; fi

start_desktop

LOG="$E2E_TMP/orca.log"
MYSLETKA_ORCA_LOG=$LOG PYTHONPATH="$(dirname "$0")/orca" SPEECHD_CMD=/bin/false \
    orca --debug-file "$LOG" >"$E2E_TMP/orca.out" 2>&1 &
E2E_PIDS+=($!)
source "$(dirname "$0")/orca/speech.sh"
PROGRAM_LOG_ALLOWED+=('QSpiApplication::keyEventError +"org\.freedesktop\.DBus\.Error\.NoReply" .*'
    'QSpiApplication::notifyKeyboardListenerCallback with no queued key called')
# What Orca said in each step, for the record.
step() { echo "--- $1: $(since_mark | sed "s/.*/'&'/" | tr '\n' ' ')"; }

wait_for 60 said_in_order "Screen reader on" || fail "Orca did not start: $(tail -n5 "$E2E_TMP/orca.out")"
MARK=$(utterances | wc -l)
start_program "$BINARY"
HEAR_TIMEOUT=40 hears "$MYSLETKA_TITLE frame" "Афоризмы, страница 1 read only text" "$(line 1 "$GENERATED/page1.txt")"
step start

# Only the page showing is in the tree, as showing: Orca's Say All reads on
# from the end of a text to the next object in the tree, whether it shows or
# not (no speech server runs here, so Say All itself reads nothing).
$WALK "$PROGRAM_PID" hidden-views "Афоризмы, страница 1" || fail "hidden pages in the tree"
$WALK "$PROGRAM_PID" reads-on "Афоризмы, страница 1" || fail "page 1 reads on into a hidden page"
act Tab
hears "Следующая страница $BUTTON"
act space
hears "Афоризмы, страница 2 read only text" "$(line 1 "$GENERATED/page2.txt")"
step "page 2"
# The page button that was not pressed is never named on the way.
never_said "Поиск текста $BUTTON"
$WALK "$PROGRAM_PID" hidden-views "Афоризмы, страница 1" "Афоризмы, страница 2" ||
    fail "hidden pages in the tree"
$WALK "$PROGRAM_PID" reads-on "Афоризмы, страница 2" || fail "page 2 reads on into a hidden page"
act Tab
hears "Предыдущая страница $BUTTON"
act space
hears "Афоризмы, страница 1 read only text"
step "page 1"
never_said "Следующая страница $BUTTON"

# The find box's field is read whole, by Orca and over AT-SPI.
find_box_opens
step "find box"
MARK=$(utterances | wc -l)
type_text "книг"
hears к н и г
$WALK "$PROGRAM_PID" field "Что:" книг || fail "the find field"
act KP_Enter
hears "Что: text" "книг"
step "where am I"
act Escape
hears "Афоризмы, страница 1 read only text"

# The font chooser: the size field with its value; the colour list says its
# colour when reached and as it changes.
act Tab Tab Tab
hears "Выбрать шрифт для текста $BUTTON"
act space
hears "~Шрифт dialog.*"
step "font chooser"
act Tab Tab
hears "~Размер: text\.?"
step "size field"
said_in_order "8" || said_in_order "~8 selected\.?" || fail "Orca did not say the size"
$WALK "$PROGRAM_PID" field "Размер" 8 8 || fail "the size field"
act Tab Tab Tab Tab
hears "~Цвет: .*combo box.*"
step "colour list"
said_in_order "~Цвет: .*combo box.*Чёрный\.?" || said_in_order "~Цвет: .*combo box.*" "Чёрный" ||
    fail "Orca did not say the colour: $(since_mark | tr '\n' ' ')"
act Down
hears "~(.* )?Тёмно-бордовый\.?"
step "colour list, Down"
act Up
hears "~(.* )?Чёрный\.?"
act Escape
hears "Выбрать шрифт для текста $BUTTON"

# The colour chooser opens and closes.
act Tab
hears "Цвет фона $BUTTON"
act space
hears "~.* dialog.*"
step "colour chooser"
act Escape
hears "Цвет фона $BUTTON"

# To the tray with the caption's minimise button: Orca says where the window
# went (Orca 43, from Qt 6.4's notification, after its word for one).
act Tab Tab Tab Tab Tab
hears "Свернуть $BUTTON" "Спрятать окно в область уведомлений"
act space
wait_for 20 said_in_order "~(notification )?Окно свёрнуто в область уведомлений\.?" ||
    fail "Orca did not say where the window went; it said: $(since_mark | tr '\n' ' ')
its log: $(tail -n +"$((LOG_MARK + 1))" "$LOG" | grep -a -i 'description\|announcement\|SPEECH OUTPUT\|Dequeued' | head -n 60)"
step "to the tray"
wait_for 10 sh -c "! xwininfo -id $MAIN_WINDOW | grep -q IsViewable" ||
    fail "the minimise button did not hide the window"
wait_for 10 tray_icon || fail "no tray icon"
MARK=$(utterances | wc -l)
timeout 10 "$BINARY" >"$E2E_TMP/second.log" 2>&1 || fail "the second start failed"
wait_for 10 sh -c "xwininfo -id $MAIN_WINDOW | grep -q IsViewable" ||
    fail "the second start did not bring the window back"
wait_for 20 said_in_order "$MYSLETKA_TITLE frame" || true
step "back"

act alt+F4
wait_program_exit 10 || fail "Alt+F4 did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS"
check_program_log
check_program_log "$E2E_TMP/second.log"

echo "--- what Orca said:"
utterances
echo "PASS: orca walk"
