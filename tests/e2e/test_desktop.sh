#!/usr/bin/env bash
# The program on GNOME Shell (43, 48) or KWin (5.27, 6.3), headless, as a
# reader there sees it:
#  - the main window shows its own caption and no title bar of the desktop's,
#    under the desktop entry's id;
#  - the about window is a smooth lime ellipse, listed as "О программе";
#  - the find box and both choosers open and close;
#  - minimised (there is no notification area), the window stays listed, and a
#    second start brings it back, focused; covered by another window, a second
#    start raises and focuses it. Each such start carries a token got the way
#    the desktop's launchers get one: on GNOME the shell's own launch context
#    for the desktop entry (it hands DESKTOP_STARTUP_ID, and from GLib 2.76
#    on XDG_ACTIVATION_TOKEN too, the same); on KWin a client asks KWin while
#    it is the active window (as Plasma's launchers do), and passes
#    XDG_ACTIVATION_TOKEN;
#  - a made-up token, or none, moves nothing, and the program runs on alone;
#  - SIGTERM ends the program with status 0;
#  - with a notification area (GNOME: Ubuntu's AppIndicator extension in the
#    top bar; KWin: Plasma's own shell, its panel and task list), the task list
#    (GNOME: the window switcher) shows the about window as the desktop does:
#    GNOME under its title, Plasma 5 grouped with the main window, Plasma 6
#    not at all; a minimise puts the icon in the notification area and takes
#    the window out of the task list; the icon's menu ("Показать окно",
#    "Выход"; on GNOME a single click opens it; Plasma's is read and clicked
#    over D-Bus as its notification area does) opens and closes without
#    bringing anything back; a click on the icon (on GNOME a double click), a
#    second start with a token, or the menu's first entry brings the window
#    back, focused, and takes the icon away; the menu's exit ends the program
#    with status 0.
# usage: test_desktop.sh BINARY gnome
#        test_desktop.sh BINARY kwin VPOINTER   (vpointer.c, for the clicks)
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/lib.sh"
BINARY=$1
DESKTOP=$2
HERE=$(dirname "$0")
SOURCE_DIR=${MYSLETKA_SOURCE_DIR:-$HERE/../..}
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}

# The desktop entry where the shell looks for it, its Exec a wrapper on PATH
# that notes each start's launch variables and exit status.
mkdir -p "$E2E_TMP/data/applications" "$E2E_TMP/bin"
cp "$(dirname "$BINARY")/../resources/$APP_ID.desktop" "$E2E_TMP/data/applications/"
grep -qx 'StartupNotify=true' "$E2E_TMP/data/applications/$APP_ID.desktop" ||
    fail "the desktop entry does not ask for startup notification"
printf '%s\n' '#!/bin/sh' \
    "echo \"start DESKTOP_STARTUP_ID=\${DESKTOP_STARTUP_ID:-} XDG_ACTIVATION_TOKEN=\${XDG_ACTIVATION_TOKEN:-}\" >>'$E2E_TMP/starts.log'" \
    "'$(realpath "$BINARY")' \"\$@\" >>'$E2E_TMP/second.log' 2>&1" \
    "echo \"status \$?\" >>'$E2E_TMP/starts.log'" >"$E2E_TMP/bin/mysletka"
chmod +x "$E2E_TMP/bin/mysletka"
export PATH="$E2E_TMP/bin:$PATH" XDG_DATA_DIRS="$E2E_TMP/data:/usr/local/share:/usr/share"

# Rows as TSV: title, app id, x, y, width, height, focused, minimised, listed
# (in the shell's window switcher or the task manager), desktop entry.
tsv() {
    /usr/bin/python3 -c 'import json, sys
for row in json.load(sys.stdin):
    print(*[str(v).lower() if isinstance(v, bool) else v for v in row], sep="\t")'
}
case "$DESKTOP" in
gnome)
    start_gnome
    windows() {
        gnome_eval 'global.get_window_actors().map(a => a.meta_window).map(w => {
            const r = w.get_frame_rect();
            const app = imports.gi.Shell.WindowTracker.get_default().get_window_app(w);
            return [w.get_title(), w.get_wm_class(), r.x, r.y, r.width, r.height, w.has_focus(),
                w.minimized, global.display.get_tab_list(imports.gi.Meta.TabList.NORMAL_ALL, null).includes(w),
                app ? app.get_id() : ""];
        })' | tsv
    }
    screenshot() { gnome_screenshot "$1"; }
    # place_over TITLE X Y; focus TITLE (as a click would)
    place_over() { gnome_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_title() == '$1').forEach(w => w.move_frame(true, $2, $3))" >/dev/null; }
    focus() { gnome_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_title() == '$1')
        .forEach(w => Main.activateWindow(w, global.display.get_current_time_roundtrip()))" >/dev/null; }
    ENTRY_ID=$APP_ID.desktop
    # A program the shell launches gets DESKTOP_STARTUP_ID, and from GLib 2.76
    # on XDG_ACTIVATION_TOKEN too, with the same value (GNOME 43 has GLib
    # 2.74, GNOME 48 GLib 2.84).
    LAUNCH_HANDS_TOKEN=$(gnome_eval 'imports.gi.GLib.check_version(2, 76, 0) === null')
    ;;
kwin)
    start_kwin
    windows() {
        # (KWin 6 may place a window at half a pixel: it shows on the nearest one)
        kwin_script 'return windows().map(w => [w.caption, w.resourceClass,
            ...[w.frameGeometry.x, w.frameGeometry.y, w.frameGeometry.width, w.frameGeometry.height].map(Math.round),
            w == activeWindow(), w.minimized, !w.skipTaskbar, w.desktopFileName]);' | tsv
    }
    screenshot() { kwin_screenshot "$1"; }
    place_over() { kwin_script "windows().filter(w => w.caption == '$1').forEach(w => {
        w.frameGeometry = {x: $2, y: $3, width: w.frameGeometry.width, height: w.frameGeometry.height}; });
        return true;" >/dev/null; }
    focus() { kwin_script "windows().filter(w => w.caption == '$1')
        .forEach(w => { activate(w); }); return true;" >/dev/null; }
    ENTRY_ID=$APP_ID
    ;;
*) fail "usage: test_desktop.sh BINARY gnome|kwin [VPOINTER]" ;;
esac

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi() { /usr/bin/python3 "$HERE/atspi_do.py" "$PROGRAM_PID" "$@"; }
MAIN=$TITLE_PATTERN
ABOUT='^О программе$'
# window TITLE_REGEX: the first listed window of that title (a TSV row).
window() { windows | awk -F'\t' -v re="$1" '$1 ~ re { print; found = 1; exit } END { exit !found }'; }
no_window() { ! window "$1" >/dev/null; }
column() { window "$1" | cut -f"$2"; }
focused() { [ "$(column "$1" 7)" = true ]; }
minimised() { [ "$(column "$1" 8)" = true ]; }
one_program() { [ "$(wayland_programs)" = "$PROGRAM_PID" ] || fail "programs now: $(wayland_programs | tr '\n' ' ')"; }
# (A protocol trace names an object iface@N, or iface#N from libwayland 1.23 on.)
sent_tokens() { grep -o 'xdg_activation_v1[@#][0-9]*\.activate("[^"]*"' "$E2E_TMP/program.log" | cut -d'"' -f2; }
starts() { cat "$E2E_TMP/starts.log" 2>/dev/null | grep -c '^status ' || true; }

# launch: a second start with a token, the way this desktop's launchers get one.
launch() {
    case "$DESKTOP" in
    gnome)
        local before
        before=$(starts)
        gnome_eval "imports.gi.Gio.DesktopAppInfo.new('$APP_ID.desktop').launch([],
            global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1))" >/dev/null
        wait_for 15 sh -c "[ \$(cat '$E2E_TMP/starts.log' 2>/dev/null | grep -c '^status ') -gt $before ]" ||
            fail "the start by the shell did not end"
        tail -n1 "$E2E_TMP/starts.log" | grep -qx 'status 0' || fail "the start by the shell: $(tail -n2 "$E2E_TMP/starts.log")"
        local handed
        handed=$(grep '^start ' "$E2E_TMP/starts.log" | tail -n1)
        TOKEN=$(sed 's/^start DESKTOP_STARTUP_ID=\([^ ]*\) .*/\1/' <<<"$handed")
        [ -n "$TOKEN" ] || fail "the shell handed the start no startup id: $handed"
        # Where GLib hands an activation token too, it is the same.
        local expected=
        [ "$LAUNCH_HANDS_TOKEN" = true ] && expected=$TOKEN
        [ "${handed#* XDG_ACTIVATION_TOKEN=}" = "$expected" ] || fail "the shell's launch variables: $handed"
        ;;
    kwin)
        focus launcher
        wait_for 5 focused '^launcher$' || fail "the launcher is not the active window"
        launcher_token
        [ -n "$TOKEN" ] || fail "KWin gave the active launcher no token"
        start_again "XDG_ACTIVATION_TOKEN=$TOKEN"
        ;;
    esac
    [ -s "$E2E_TMP/second.log" ] && fail "the second start printed: $(cat "$E2E_TMP/second.log")"
    return 0
}

start_wayland_program() {
    "$@" >"$E2E_TMP/program.log" 2>&1 &
    PROGRAM_PID=$!
    wait_for 30 window "$MAIN" || fail "the main window did not appear on $DESKTOP"
}
start_wayland_program env WAYLAND_DEBUG=client "$BINARY"

# ---- The main window, its caption and its id
# (listed a moment before its first frame gives it a size)
main_sized() { [ "$(column "$MAIN" 5)x$(column "$MAIN" 6)" = 417x346 ]; }
wait_for 10 main_sized || true
IFS=$'\t' read -r _ app_id mx my mw mh _ _ listed entry < <(window "$MAIN")
[ "$mw $mh" = "417 346" ] || fail "the main window's frame is ${mw}x$mh: a title bar of the desktop's?"
[ "$app_id" = "$APP_ID" ] || fail "the main window's app id is $app_id"
[ "$entry" = "$ENTRY_ID" ] || fail "the desktop matched the window to '$entry', not $ENTRY_ID"
[ "$listed" = true ] || fail "the main window is not listed"
wait_for 10 focused "$MAIN" || fail "the new main window is not focused"
screenshot "$E2E_TMP/main.png"
# The caption strip: the bold title in its raised box, on the button face
# (the title's box is lighter than the strip around it).
[ "$(convert "$E2E_TMP/main.png" -crop "417x19+$mx+$my" +repage -format '%[fx:mean>0.6]' info:)" = 1 ] ||
    fail "no caption strip of the program's own at the top of the main window (main.png)"

# ---- The about window: a smooth ellipse, listed under a reader's title
atspi press "$MYSLETKA_TITLE/О программе" window "О программе"
wait_for 10 window "$ABOUT" || fail "the about window is not listed as 'О программе': $(windows | cut -f1 | tr '\n' '|')"
IFS=$'\t' read -r _ _ ax ay aw ah _ < <(window "$ABOUT")
[ "$aw $ah" = "544 375" ] || fail "the about window is ${aw}x$ah"
about_looks_right() {
    screenshot "$E2E_TMP/about.png" &&
        /usr/bin/python3 "$HERE/ellipse_check.py" "$E2E_TMP/main.png" "$E2E_TMP/about.png" "$ax" "$ay" 1
}
wait_for 5 about_looks_right || about_looks_right || fail "the about window's shape (about.png over main.png)"
atspi press "О программе/Закрыть" gone "О программе"
wait_for 5 no_window "$ABOUT" || fail "the about window is still listed after its X"

# ---- The find box and both choosers open and close
for step in "Поиск текста:Найти:Отмена" "Выбрать шрифт для текста:Шрифт:Отмена" \
    "Цвет фона:Select Color|Выбор цвета:Cancel|Отмена"; do
    IFS=: read -r button title cancel <<<"$step"
    atspi press "$MYSLETKA_TITLE/$button" window "$title"
    wait_for 5 window "^($title)\$" || fail "'$title' is not on the screen"
    atspi press "$title/$cancel" gone "$title"
    wait_for 5 no_window "^($title)\$" || fail "'$title' is still listed after $cancel"
done

# ---- Second starts
start_launcher
focus launcher
place_over launcher $((mx + 40)) $((my + 40))
wait_for 5 focused '^launcher$' || fail "the launcher did not take the focus"

# A made-up token, or none: nothing moves.
for variables in XDG_ACTIVATION_TOKEN=made-up-token DESKTOP_STARTUP_ID=made-up-id ""; do
    start_again $variables
    sleep 1
    focused '^launcher$' || fail "a start with '${variables:-no token}' moved the focus"
    one_program
done
sent_tokens | grep -qx made-up-token || fail "the made-up token was not even tried"

# Covered by the launcher.
launch
wait_for 10 focused "$MAIN" || fail "a start with a token left the covered window unfocused"
sent_tokens | grep -qxF "$TOKEN" || fail "the program did not send the token it was handed"
one_program
echo "$DESKTOP took the token $TOKEN for the covered window"

# Minimised: still listed, and back with a token.
atspi press "$MYSLETKA_TITLE/Свернуть"
wait_for 10 minimised "$MAIN" || fail "the minimise button did not minimise the window"
[ "$(column "$MAIN" 9)" = true ] || fail "the minimised window is no longer listed"
launch
wait_for 10 focused "$MAIN" || fail "a start with a token left the minimised window unfocused"
minimised "$MAIN" && fail "focused but still minimised"
sent_tokens | grep -qxF "$TOKEN" || fail "the program did not send the token it was handed"
one_program

kill -TERM "$PROGRAM_PID"
wait_program_exit 10 || fail "SIGTERM did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
grep -v '^\[ *[0-9]*\.[0-9]*\] ' "$E2E_TMP/program.log" | grep . && fail "the program printed the lines above"

# ---- A notification area: GNOME with Ubuntu's (the AppIndicator extension),
# KWin with Plasma's shell (also the task list)
case "$DESKTOP" in
gnome)
    # Both extensions on (the shell's EnableExtension would switch the other off).
    gnome_eval "global.settings.set_strv('enabled-extensions',
        ['mysletka-test@example.org', 'ubuntu-appindicators@ubuntu.com'])" >/dev/null
    watcher() { gdbus call --session --dest org.freedesktop.DBus --object-path / \
        --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher | grep -q true; }
    wait_for 10 watcher || fail "the AppIndicator extension did not start its watcher"
    TRAY="the top bar"
    # tray_item: "x y width height" of the extension's icon in the top bar.
    tray_item() {
        gnome_eval 'Object.entries(Main.panel.statusArea)
            .filter(([k, a]) => k.startsWith("appindicator-") && a.visible && a.mapped)
            .map(([k, a]) => { const [x, y] = a.get_transformed_position(); return [x, y, a.width, a.height].map(Math.round); })' |
            tsv | head -n1 | grep .
    }
    # tray_click X Y [COUNT]: a click (COUNT of them, as one double click)
    # from a virtual pointer of the shell's own, timed on the clock of the
    # shell's events (microseconds).
    tray_click() {
        gnome_eval "const C = imports.gi.Clutter;
            const p = C.get_default_backend().get_default_seat().create_virtual_device(C.InputDeviceType.POINTER_DEVICE);
            const t = imports.gi.GLib.get_monotonic_time();
            p.notify_absolute_motion(t, $1, $2);
            for (let i = 0; i < ${3:-1}; i++) {
                p.notify_button(t + 80000 * i + 10000, C.BUTTON_${4:-PRIMARY}, C.ButtonState.PRESSED);
                p.notify_button(t + 80000 * i + 20000, C.BUTTON_${4:-PRIMARY}, C.ButtonState.RELEASED);
            } true" >/dev/null
    }
    # tray_menu: the texts of the entries of the icon's menu, open in the top
    # bar, joined by "|"; fails while none is open.
    tray_menu() {
        gnome_eval 'Object.entries(Main.panel.statusArea)
            .filter(([k, a]) => k.startsWith("appindicator-") && a.menu && a.menu.isOpen)
            .map(([k, a]) => [a.menu._getMenuItems().filter(i => i.visible && i.label).map(i => i.label.text).join("|")])' |
            tsv | head -n1 | grep .
    }
    # open_tray_menu X Y: a single click opens the icon's menu.
    open_tray_menu() {
        tray_click "$1" "$2" 1
        wait_for 10 tray_menu || fail "no menu on the icon in $TRAY"
    }
    # choose_in_tray_menu DOWNS: the entry that many Down keys from the top,
    # by the keyboard, as the shell's menus take it.
    choose_in_tray_menu() {
        local keys=() i
        for ((i = 0; i < $1; i++)); do keys+=(0xff54); done
        for key in "${keys[@]}" 0xff0d; do gnome_key "$key"; done
    }
    gnome_keyboard
    # The AppIndicator extension (GNOME 43's and 48's) activates an item that
    # has a menu only on a double click; a single one opens the menu.
    TRAY_CLICKS=2
    # GNOME has no task list: its window switcher stands for one.
    in_task_list() { [ "$(column "$MAIN" 9)" = true ]; }
    ;;
kwin)
    start_plasmashell "${3:?usage: test_desktop.sh BINARY kwin VPOINTER}"
    TRAY="Plasma's notification area"
    tray_item() { plasma_tray_item "$PROGRAM_PID"; }
    tray_click() { plasma_click "$1" "$2"; }
    TRAY_CLICKS=1
    # Plasma shows the menu an item exports; here a stand-in reads and clicks
    # it over com.canonical.dbusmenu, as Plasma's notification area does.
    tray_menu() { sni_host menu | cut -f1 | tr -d _ | paste -sd'|' | grep .; }
    open_tray_menu() { wait_for 10 tray_menu || fail "no menu on the item in $TRAY"; }
    choose_in_tray_menu() {
        local label
        label=$(sni_host menu | sed -n "${1}p" | cut -f1)
        sni_host choose "$label" || fail "could not choose '$label' in the item's menu"
    }
    in_task_list() { plasma_task "$MYSLETKA_TITLE"; }
    ;;
esac
start_wayland_program env WAYLAND_DEBUG=client "$BINARY"
wait_for 10 focused "$MAIN" || fail "the new main window is not focused"
wait_for 30 in_task_list || fail "the window is not in the task list"
# The about window in the task list. GNOME's window switcher lists it under
# its title; Plasma 5 makes it a task, grouped with the main window's under
# the program's name; Plasma 6 shows no task for a transient window.
atspi press "$MYSLETKA_TITLE/О программе" window "О программе"
wait_for 10 window "$ABOUT" || fail "the about window did not open"
case "$DESKTOP" in
gnome)
    about_listed() { [ "$(column "$ABOUT" 9)" = true ]; }
    wait_for 10 about_listed || fail "the window switcher does not list the about window"
    ;;
kwin)
    APP_NAME=$(sed -n 's/^Name=//p' "$E2E_TMP/data/applications/$APP_ID.desktop")
    if [ "$PLASMA_MAJOR" = 5 ]; then
        wait_for 10 plasma_task "$APP_NAME" || fail "no task group '$APP_NAME' for the main and about windows"
        ! plasma_task "$MYSLETKA_TITLE" || fail "the main window's task is not grouped with the about window"
    else
        ! wait_for 5 plasma_task "О программе" || fail "a task for the about window"
        plasma_task "$MYSLETKA_TITLE" || fail "the main window's task went away with the about window open"
        ! plasma_task "$APP_NAME" || fail "a task group '$APP_NAME' with the about window"
    fi
    ;;
esac
atspi press "О программе/Закрыть" gone "О программе"
wait_for 5 no_window "$ABOUT" || fail "the about window is still listed after its X"
wait_for 10 in_task_list || fail "the window is not in the task list after the about window"
has_tray_item() { tray_item >/dev/null; }
no_tray_item() { ! has_tray_item; }
not_in_task_list() { ! in_task_list; }
has_tray_item && fail "an icon in $TRAY before any minimise"
# hide_to_tray: the minimise hides the window into the notification area, and
# takes it out of the task list.
hide_to_tray() {
    atspi press "$MYSLETKA_TITLE/Свернуть"
    wait_for 10 no_window "$MAIN" || fail "the minimise did not hide the window into $TRAY"
    wait_for 15 has_tray_item || fail "no icon in $TRAY"
    wait_for 15 not_in_task_list || fail "the hidden window is still in the task list"
}
# back_from_tray HOW: the window is back, focused, in the task list, its icon gone.
back_from_tray() {
    wait_for 10 window "$MAIN" || fail "$1 did not bring the window back"
    wait_for 10 focused "$MAIN" || fail "back after $1, but not focused"
    wait_for 15 no_tray_item || fail "the icon stayed in $TRAY after $1"
    wait_for 15 in_task_list || fail "back after $1, but not in the task list"
}

hide_to_tray
# Where the icon is once the panel has laid it out (two reads agree).
settled() { local first; first=$(tray_item) && [ "$(tray_item)" = "$first" ]; }
wait_for 10 settled || fail "the icon in $TRAY does not keep its place"
read -r ix iy iw ih < <(tray_item)
if [ "$TRAY_CLICKS" = 2 ]; then
    # A single click brings nothing back (past the double-click time).
    tray_click $((ix + iw / 2)) $((iy + ih / 2)) 1
    ! wait_for 2 window "$MAIN" || fail "a single click on the icon brought the window back"
    has_tray_item || fail "a single click on the icon took it away"
    # It opens the icon's menu (checked below).
    wait_for 10 tray_menu || fail "a single click on the icon opened no menu"
    gnome_key 0xff1b
    no_tray_menu() { ! tray_menu >/dev/null; }
    wait_for 5 no_tray_menu || fail "Esc left the icon's menu open"
fi
trace_before=$(wc -l <"$E2E_TMP/program.log")
tray_click $((ix + iw / 2)) $((iy + ih / 2)) "$TRAY_CLICKS"
back_from_tray "a $([ "$TRAY_CLICKS" = 2 ] && echo double )click on the icon"
if [ "$DESKTOP" = kwin ]; then
    # Plasma hands the item a token for the click: the program sends that one,
    # not one it asked for itself.
    tail -n +"$((trace_before + 1))" "$E2E_TMP/program.log" | grep -q 'xdg_activation_v1[@#][0-9]*\.activate("kwin-' ||
        fail "no token sent for the window back from Plasma's notification area"
    tail -n +"$((trace_before + 1))" "$E2E_TMP/program.log" | grep -q 'get_activation_token' &&
        fail "the program asked for a token of its own instead of using Plasma's"
fi

# A second start while the window is in the notification area.
hide_to_tray
launch
back_from_tray "a start with a token"
sent_tokens | grep -qxF "$TOKEN" || fail "the program did not send the token it was handed"
one_program
echo "$DESKTOP took the token $TOKEN for the window in $TRAY"

# The icon's menu: "Показать окно" first, "Выход" second; open, it brings
# nothing back. Its first entry, chosen by the keyboard, does.
hide_to_tray
wait_for 10 settled || fail "the icon in $TRAY does not keep its place"
read -r ix iy iw ih < <(tray_item)
open_tray_menu $((ix + iw / 2)) $((iy + ih / 2))
[ "$(tray_menu)" = "Показать окно|Выход" ] || fail "the icon's menu reads: $(tray_menu)"
screenshot "$E2E_TMP/tray-menu.png"
! wait_for 2 window "$MAIN" || fail "the icon's menu brought the window back"
has_tray_item || fail "the icon's menu took the icon away"
choose_in_tray_menu 1
back_from_tray "the menu's first entry"
one_program

kill -TERM "$PROGRAM_PID"
wait_program_exit 10 || fail "SIGTERM did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after SIGTERM"
check_program_log

# The menu's exit ends the program as the exit button does: status 0, and the
# icon goes with it.
start_wayland_program "$BINARY"
wait_for 10 focused "$MAIN" || fail "the main window of the second run is not focused"
hide_to_tray
wait_for 10 settled || fail "the icon in $TRAY does not keep its place"
read -r ix iy iw ih < <(tray_item)
open_tray_menu $((ix + iw / 2)) $((iy + ih / 2))
choose_in_tray_menu 2
wait_program_exit 10 || fail "the menu's exit did not end the program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS after the menu's exit"
wait_for 15 no_tray_item || fail "the icon stayed in $TRAY after the menu's exit"
check_program_log
echo "PASS: $DESKTOP"
