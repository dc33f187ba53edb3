#!/usr/bin/env bash
# What a blind reader hears: the program under Orca, the desktop's screen
# reader, driven from the keyboard only. Orca runs on the desktop's own session
# and accessibility buses (a private session bus here, with no
# StatusNotifierWatcher, so the tray stays XEmbed) and logs every utterance;
# no speech server can start, so it stays silent. The program gets no
# accessibility switch of its own: Qt answers Orca as it would on a desktop.
# The test runs as a user of its own (orca/user.sh).
source "$(dirname "$0")/orca/user.sh"
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
BINARY=$1
GENERATED="$(dirname "$BINARY")/../documents/generated"
[ -f "$GENERATED/page1.txt" ] && [ -f "$GENERATED/page2.txt" ] || fail "no generated pages in $GENERATED"

start_desktop

LOG="$E2E_TMP/orca.log"
# Orca with speech on (so that its own words, such as "blank", reach the log as
# well), but with a speech-dispatcher that cannot be started; the debug file
# line-buffered (tests/e2e/orca/sitecustomize.py).
MYSLETKA_ORCA_LOG=$LOG PYTHONPATH="$(dirname "$0")/orca" SPEECHD_CMD=/bin/false \
    orca --debug-file "$LOG" >"$E2E_TMP/orca.out" 2>&1 &
E2E_PIDS+=($!)

# Every utterance in the log, one a line, without Orca's voice settings.
source "$(dirname "$0")/orca/speech.sh"

wait_for 60 said_in_order "Screen reader on" || fail "Orca did not start: $(tail -n5 "$E2E_TMP/orca.out")"

# At start: the window's title as a frame's, and page 1's text view by name,
# with its first line.
MARK=$(utterances | wc -l)
start_program "$BINARY"
# Once, on a loaded machine, Orca heard nothing of the program for 20 s.
HEAR_TIMEOUT=40 hears "$MYSLETKA_TITLE frame" "Афоризмы, страница 1 read only text" "$(line 1 "$GENERATED/page1.txt")"

# Down reads the next lines.
act Down
hears "$(line 2 "$GENERATED/page1.txt")"
act Down
hears "$(line 3 "$GENERATED/page1.txt")"

# Next page from the keyboard: the text of page 2, and arrows read page 2, not
# the page 1 under it.
act Tab
# What Orca calls a push button: "push button" (Orca 43), "button" (Orca 48,
# which has the role's name from libatspi). Read from what it says of this
# first one; every other button must be called the same.
hears "~Следующая страница (push button|button)\.?" "Вторая страница афоризмов"
BUTTON=$(since_mark | sed -n 's/^Следующая страница \(push button\|button\)\.\{0,1\}$/\1/p' | head -n1)
echo "Orca calls a push button '$BUTTON'"
act space
hears "Афоризмы, страница 2 read only text" "$(line 1 "$GENERATED/page2.txt")"
act Down Down
hears "$(line 3 "$GENERATED/page2.txt")"
never_said "$(line 3 "$GENERATED/page1.txt")"

# Tab along the buttons: each says its name and its description.
act Tab
hears "Предыдущая страница $BUTTON" "Первая страница афоризмов"
act Tab
hears "Поиск текста $BUTTON" "Найти текст на странице афоризмов (Ctrl+F, далее F3)"
act Tab
hears "Выбрать шрифт для текста $BUTTON" "Шрифт первой страницы афоризмов"
act Tab
hears "Цвет фона $BUTTON" "Цвет фона всех страниц"
act Tab
hears "Перейти на вкладку Дурацкие законы $BUTTON" "Показать дурацкие законы"
act space
hears "Дурацкие законы read only text"
act Tab
hears "Поиск в законах $BUTTON" "Найти текст на странице законов (Ctrl+F, далее F3)"
act Tab Tab Tab
hears "Перейти на вкладку Мыслетка $BUTTON" "Показать афоризмы"
act Tab
hears "О программе $BUTTON" "Окно с описанием программы и адресами автора"
act Tab
hears "Выход $BUTTON" "Закрыть программу"
act shift+Tab shift+Tab
hears "Перейти на вкладку Мыслетка $BUTTON"
act space
hears "Афоризмы, страница 1 read only text"

# The find box's field, then the question when nothing is found; Esc answers
# Cancel and the reader is back in the text.
find_box_opens
MARK=$(utterances | wc -l)
type_text "жжж"
act Return
hears "alert Confirm" 'Текст "жжж" не найден. Продолжать диалог?' "Yes $BUTTON"
act Escape
hears "Афоризмы, страница 1 read only text"

# The about window: its texts as it opens, then its two links, as links.
act Tab Tab Tab Tab Tab Tab
hears "О программе $BUTTON"
act space
hears "~О программе dialog В программе около 2000 отобраных афоризм, высказываний .* Автор: .*" \
    "~Написать письмо: .+ link\.?" "Открывает почтовую программу"
act Tab
hears "~Открыть сайт: .+ link\.?" "Открывает браузер"
# Esc: back on the about button (whether Orca says the main window's title
# again depends on the order in which the two windows' events reach it).
act Escape
hears "О программе $BUTTON"

# Orca's key for the window's title (Insert+KP_Enter) reads the main window's.
TITLE_RE=${MYSLETKA_TITLE//./\\.}
act Insert+KP_Enter
hears "~.*$TITLE_RE.*"

# Tab goes on from the exit button along the caption's own controls.
act Tab
hears "Выход $BUTTON" "Закрыть программу"
act Tab
# Its description says what it opens. Qt 6.8 gives it AT-SPI's menu-button
# role, which Orca names, and says that it opens a popup; Qt 6.4 a push button's.
hears "~Системное меню ($BUTTON|push button menu)\.?" "Открывает меню: Свернуть, Закрыть"
if since_mark | grep -qx 'Системное меню push button menu\.\{0,1\}'; then
    hears "~Системное меню push button menu\.?" "Открывает меню: Свернуть, Закрыть" "opens popup"
fi
act Tab
hears "Свернуть $BUTTON" "Спрятать окно в область уведомлений"
act Tab
hears "Закрыть $BUTTON" "Закрыть программу"
# The system menu opens from the keyboard on its first command; Esc closes it.
act shift+Tab shift+Tab
hears "~Системное меню .*"
act space
hears "~Свернуть( menu item)?\.?"
act Escape
hears "~Системное меню .*"

# The font chooser: each list by its label, its size, and the item chosen.
act shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
hears "Выбрать шрифт для текста $BUTTON"
act space
hears_list Шрифт "[0-9]+" "MS Sans Serif" "~Шрифт dialog.*"
act Tab
hears_list Начертание 4 Обычный
act Tab
hears "~Размер.*"
act Tab
hears_list Размер "[0-9]+" 8
act Escape
hears "Выбрать шрифт для текста $BUTTON"

# The colour chooser opens and closes.
act Tab
hears "Цвет фона $BUTTON"
act space
hears "~.* dialog.*"
act Escape
hears "Цвет фона $BUTTON"

# The laws search: a find selects the match in the laws text; with the box
# closed, F3 goes on to the next one.
act Tab
hears "Перейти на вкладку Дурацкие законы $BUTTON"
act space
hears "Дурацкие законы read only text"
find_box_opens
MARK=$(utterances | wc -l)
type_text "закон"
act Return
# The match is read in its line (Orca 43 reads a notification as such), and
# the keyboard is back in the text, on that line (Orca 43 adds "selected"):
# Orca's next command goes to the text only once Orca is there too.
hears "~(notification )?ДУРАЦКИЕ ЗАКОНЫ\.?"
hears "Дурацкие законы read only text" "~ДУРАЦКИЕ ЗАКОНЫ( selected)?\.?"
# Orca's command for the selection (Insert+Shift+Up) says what is selected:
# the heading's "ЗАКОН", then the next match, in lower case.
act Insert+shift+Up
hears "Selected text is: ЗАКОН"
act Escape
MARK=$(utterances | wc -l)
act F3
hears "~(notification )?Что запрещается законами в различных американских штатах:\.?"
act Insert+shift+Up
hears "Selected text is: закон"

# To the tray with the caption's minimise button, and back by a second start:
# the window's title, then the control that has the keyboard.
act shift+Tab shift+Tab
hears "Свернуть $BUTTON"
act space
wait_for 10 sh -c "! xwininfo -id $MAIN_WINDOW | grep -q IsViewable" ||
    fail "the minimise button did not hide the window"
wait_for 10 tray_icon || fail "no tray icon"
MARK=$(utterances | wc -l)
timeout 10 "$BINARY" >"$E2E_TMP/second.log" 2>&1 || fail "the second start failed"
# The window is back with the keyboard.
wait_for 10 sh -c "xwininfo -id $MAIN_WINDOW | grep -q IsViewable" ||
    fail "the second start did not bring the window back"
wait_for 10 sh -c "xdotool getactivewindow | grep -qx $MAIN_WINDOW" ||
    fail "the window came back without the keyboard"
# Orca says the window's title and the control with the keyboard, which the
# keyboard moves on from.
hears "$MYSLETKA_TITLE frame" "Свернуть $BUTTON"
act shift+Tab
hears "~Системное меню .*"

# Alt+F4 closes it, through the window manager.
act alt+F4
wait_program_exit 10 || fail "Alt+F4 did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS"
check_program_log
check_program_log "$E2E_TMP/second.log"

echo "--- what Orca said:"
utterances
echo "PASS: orca"
