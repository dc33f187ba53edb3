#!/usr/bin/env bash
# What a blind reader hears: the program under Orca, the desktop's screen
# reader, driven from the keyboard only. Orca runs on the desktop's own session
# and accessibility buses (a private session bus here, with no
# StatusNotifierWatcher, so the tray stays XEmbed) and logs every utterance;
# no speech server can start, so it stays silent. The program gets no
# accessibility switch of its own: Qt answers Orca as it would on a desktop.
#
# Orca allows one Orca per user: a plain start refuses while another runs, and
# --replace kills every other Orca of the user on the machine, a developer's
# included. So the whole test (X server, buses, program and Orca) runs as a
# user id of its own, one that no process on the machine has, with its own
# home and runtime folders: other Orca runs and this one cannot see each other.
if [ -z "${MYSLETKA_ORCA_UID:-}" ]; then
    command -v setpriv >/dev/null || { echo "SKIP: not installed: setpriv" >&2; exit 77; }
    if [ "$(id -u)" != 0 ]; then
        # Only root can switch: run as this user, unless the user's own Orca runs.
        pgrep -u "$(id -u)" -x orca >/dev/null &&
            { echo "SKIP: this user's Orca is running; run the test as root" >&2; exit 77; }
    else
        uid=$((200000 + $$ % 100000))
        while pgrep -u "$uid" >/dev/null || getent passwd "$uid" >/dev/null; do uid=$((uid + 1)); done
        # The user exists for this test only: the bus daemon wants its name,
        # which nss_wrapper's files give without touching /etc/passwd.
        wrapper=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/libnss_wrapper.so
        [ -f "$wrapper" ] || { echo "SKIP: not installed: libnss-wrapper" >&2; exit 77; }
        users=$(mktemp -d /tmp/mysletka-orca-user.XXXXXX)
        chown "$uid:$uid" "$users"
        { cat /etc/passwd; echo "mysletka-orca:x:$uid:$uid:Orca test:$users:/bin/sh"; } >"$users/passwd"
        { cat /etc/group; echo "mysletka-orca:x:$uid:"; } >"$users/group"
        # The checkout may lie where that user cannot go (root's home is
        # private): it runs copies of this script, its helpers, the program
        # (its front and the programs in libexec it starts) and its pages, laid
        # out as in the checkout and the build.
        here=$(dirname "$0")
        built=$(dirname "$1")/..
        copy="$users/checkout"
        mkdir -p "$copy/tests" "$copy/build/reader" "$copy/build/documents"
        cp -r "$here" "$copy/tests/e2e"
        cp "$here/../../CMakeLists.txt" "$copy/"
        cp "$1" "$copy/build/reader/"
        cp -r "$built/documents/generated" "$copy/build/documents/"
        if [ -d "$built/libexec" ]; then cp -a "$built/libexec" "$copy/build/"; fi
        chown -R "$uid:$uid" "$copy"
        status=0
        (cd "$users" && env MYSLETKA_ORCA_UID="$uid" USER=mysletka-orca LOGNAME=mysletka-orca HOME="$users" \
            LD_PRELOAD="$wrapper" NSS_WRAPPER_PASSWD="$users/passwd" NSS_WRAPPER_GROUP="$users/group" \
            setpriv --reuid="$uid" --regid="$uid" --clear-groups \
            bash "$copy/tests/e2e/$(basename "$0")" "$copy/build/reader/$(basename "$1")" "${@:2}") ||
            status=$?
        rm -rf "$users"
        exit "$status"
    fi
fi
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
utterances() {
    grep -a "SPEECH OUTPUT: '" "$LOG" 2>/dev/null |
        sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/' *{.*\$//" -e "s/'\$//" -e 's/^ *//' -e 's/ *$//'
}
MARK=0
since_mark() { utterances | tail -n +$((MARK + 1)); }

# said_in_order PATTERN...: the utterances since the mark include these, in
# this order; a pattern is a whole utterance (Orca adds a full stop to text
# that does not end in one), or an extended regular expression after "~".
said_in_order() {
    local -a heard
    mapfile -t heard < <(since_mark)
    local i=0 pattern text
    for pattern in "$@"; do
        while [ $i -lt ${#heard[@]} ]; do
            text=${heard[i]}
            i=$((i + 1))
            if [[ $pattern == "~"* ]]; then
                grep -qxE -- "${pattern#"~"}" <<<"$text" && continue 2
            elif [ "$text" = "$pattern" ] || [ "$text" = "$pattern." ]; then
                continue 2
            fi
        done
        return 1
    done
}

# act KEYS...: presses the keys; what Orca says (and logs) from here on is
# checked next.
act() {
    MARK=$(utterances | wc -l)
    LOG_MARK=$(wc -l <"$LOG")
    xdotool key --delay 100 "$@"
}

hears() {
    wait_for "${HEAR_TIMEOUT:-20}" said_in_order "$@" ||
        fail "Orca did not say: $(printf "'%s' " "$@")
it said: $(since_mark | sed "s/.*/'&'/" | tr '\n' ' ')"
}

# hears_list LABEL SIZE ITEM [FIRST...]: the patterns FIRST, then a list by its
# label and its number of items (Orca 43 says them one after the other, Orca 48
# in one utterance), then its current item.
list_said() {
    said_in_order "${@:4}" "~$1 List with $2 items\.?" "$3" ||
        said_in_order "${@:4}" "$1" "~List with $2 items\.?" "$3"
}
hears_list() {
    wait_for 20 list_said "$@" ||
        fail "Orca did not say the list '$1' with $2 items and '$3'
it said: $(since_mark | sed "s/.*/'&'/" | tr '\n' ' ')"
}

never_said() {
    ! since_mark | grep -qxF -e "$1" -e "$1." || fail "Orca said '$1'"
}

# line N FILE: line N of a page as Orca reads it ("blank" when empty).
line() {
    local text
    text=$(sed -n "${1}p" "$2" | sed -e 's/^ *//' -e 's/ *$//')
    echo "${text:-blank}"
}

# find_box_opens: Ctrl+F opens the find box with the keyboard in its field, and
# Orca knows it. Orca 43 says the field as the box opens. Orca 48, when the key
# press reaches it only after the box has opened, takes its focus there without
# a word, and its log says so: then its "where am I" (KP_Enter) must say it.
focus_on_field() { # prints whether Orca said the move (True, False), since the mark
    tail -n +"$((LOG_MARK + 1))" "$LOG" |
        sed -n "s/.*Changing locus\(OfFocus\| of focus\) from .* to \[text\(: '\| | \)Что:'\{0,1\}\]\. Notify: \([A-Za-z]*\).*/\3/p" |
        tail -n1 | grep .
}
find_box_opens() {
    act ctrl+f
    hears "Найти dialog"
    wait_for 20 focus_on_field || fail "Orca's focus did not go to the find box's field"
    if [ "$(focus_on_field)" = True ]; then
        hears "Найти dialog" "Что: text"
    else
        act KP_Enter
        hears "Что: text"
    fi
}

# Qt's bridge reports a key event the screen reader did not answer in time,
# as Orca on a loaded machine may not: the desktop's, not the program's.
PROGRAM_LOG_ALLOWED+=('QSpiApplication::keyEventError +"org\.freedesktop\.DBus\.Error\.NoReply" .*'
    'QSpiApplication::notifyKeyboardListenerCallback with no queued key called')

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
