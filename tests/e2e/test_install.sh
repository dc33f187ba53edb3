#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from this build tree,
# unpacked into a scratch root, its desktop files valid and in place, its
# dependencies computed, its copyright, changelog and manual pages there, and
# its binary starting on a desktop.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/metadata.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli identify
BINARY=$1
BUILD_DIR=$(cd "$(dirname "$BINARY")/.." && pwd)
SOURCE_DIR=${MYSLETKA_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}
[ -f "$BUILD_DIR/CPackConfig.cmake" ] || fail "no CPack configuration in $BUILD_DIR"

validate_desktop_entry "$BUILD_DIR/resources/$APP_ID.desktop" || fail "desktop entry"

# Packs what the tree has already built; CPack's working files stay in the scratch folder.
cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$E2E_TMP"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = mysletka ] || fail "package name $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
# Libraries from dpkg-shlibdeps, then what it cannot see: the SVG plugin and the fonts.
# (Debian 13 names a library whose interface has a time_t in it with t64 after
# its name: libqt6core6t64.)
for wanted in libc6 libqt6core6 libqt6widgets6 libqt6svg6 fonts-crosextra-carlito; do
    grep -Eq "(^|, )$wanted(t64)?( |,|$)" <<<"$depends" || fail "no $wanted in Depends: $depends"
done
# Qt's Wayland plugin, so that the program runs as a native Wayland client, and
# Qt's Russian texts.
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-wayland qt6-translations-l10n; do
    grep -Eq "(^|, )$wanted( |,|$)" <<<"$recommends" || fail "no $wanted in Recommends: $recommends"
done

# A packager's fields: each dependency once, the section of text readers.
dups=$(tr ',' '\n' <<<"$depends" | awk '{print $1}' | sort | uniq -d)
[ -z "$dups" ] || fail "listed twice in Depends: $dups"
[ "$(dpkg-deb -f "$deb" Section)" = text ] || fail "section $(dpkg-deb -f "$deb" Section)"

root=$E2E_TMP/root
dpkg -x "$deb" "$root"
# The system's Qt, not one beside the program.
! readelf -d "$root/usr/bin/mysletka" | grep -E 'RPATH|RUNPATH' || fail "the binary has an RPATH"

# Debian's documents. The copyright file is machine-readable and covers the
# code, the laws and the compiled-in aphorisms, each licence with its text.
doc=$root/usr/share/doc/mysletka
[ "$(head -n1 "$doc/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format"
for stanza in 'Files: *' 'Files: documents/laws.txt' 'Files: documents/generated/*'; do
    grep -qxF "$stanza" "$doc/copyright" || fail "copyright has no '$stanza'"
done
grep -q 'fortunes-ru' "$doc/copyright" || fail "copyright does not name fortunes-ru"
for licence in $(awk '/^Files:/ {f = 1} f && /^License:/ {print $2; f = 0}' "$doc/copyright" | sort -u); do
    grep -qxF "License: $licence" "$doc/copyright" || fail "copyright has no text for $licence"
done
# The changelog's latest entry is this version.
gzip -t "$doc/changelog.gz" || fail "changelog.gz is not gzip"
zcat "$doc/changelog.gz" >"$E2E_TMP/changelog"
[ "$(dpkg-parsechangelog -l "$E2E_TMP/changelog" -SVersion)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's latest version is not the package's"
[ "$(dpkg-parsechangelog -l "$E2E_TMP/changelog" -SSource)" = mysletka ] || fail "changelog source name"
# The desktop search: the provider and its registration, naming installed paths.
[ -x "$root/usr/libexec/mysletka/mysletka-search-provider" ] || fail "no search provider in the package"
for f in gnome-shell/search-providers/$APP_ID.search-provider.ini \
         krunner/dbusplugins/$APP_ID.desktop \
         dbus-1/services/$APP_ID.SearchProvider.service \
         dbus-1/services/$APP_ID.service; do
    [ -f "$root/usr/share/$f" ] || fail "the package has no $f"
done
grep -qx 'Exec=/usr/libexec/mysletka/mysletka-search-provider' \
    "$root/usr/share/dbus-1/services/$APP_ID.SearchProvider.service" ||
    fail "the provider's service file names another program"
grep -qx 'Exec=/usr/libexec/mysletka/mysletka --dbus-service' "$root/usr/share/dbus-1/services/$APP_ID.service" ||
    fail "the reader's service file names another program"
# The command is a front on the C library alone; the window and the search it
# starts are in the program's own folder, the window under the command's name.
[ -x "$root/usr/libexec/mysletka/mysletka-window" ] && [ -x "$root/usr/libexec/mysletka/mysletka-find" ] ||
    fail "the package has no window or search program in /usr/libexec/mysletka"
[ "$(readlink "$root/usr/libexec/mysletka/mysletka")" = mysletka-window ] ||
    fail "/usr/libexec/mysletka/mysletka does not lead to the window program"
dpkg-deb -c "$deb" | grep ' \./usr/libexec/mysletka/mysletka -> mysletka-window$' >/dev/null ||
    fail "the package holds no link to the window program"
# The manual pages, English and Russian, render without a warning and give the
# version and the keys.
bugtracker=https://$(sed -n 's/^MYSLETKA_BUGTRACKER:STRING=//p' "$BUILD_DIR/CMakeCache.txt")
for page in man/man1/mysletka.1.gz man/ru/man1/mysletka.1.gz; do
    [ -s "$root/usr/share/$page" ] || fail "the package has no $page"
    MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/$page" \
        >"$E2E_TMP/man.txt" 2>"$E2E_TMP/man.warnings" || fail "man could not render $page"
    [ ! -s "$E2E_TMP/man.warnings" ] || { cat "$E2E_TMP/man.warnings" >&2; fail "$page: warnings"; }
    for word in "mysletka $MYSLETKA_VERSION" Ctrl+F F3 Esc Tab --help --version --find --random \
                "$bugtracker"; do
        grep -qF -- "$word" "$E2E_TMP/man.txt" || fail "$page does not mention $word"
    done
    # The exit status comes before the environment, the examples after it.
    headings=$(grep -E '^[^ ]' "$E2E_TMP/man.txt" | sed -n '2,$p' | sed '$d' | tr '\n' '|')
    case $page in
        man/man1/*) order='OPTIONS|DESKTOP SEARCH|EXIT STATUS|ENVIRONMENT|EXAMPLES|AUTHORS|REPORTING BUGS|SEE ALSO|' ;;
        *) order='ПАРАМЕТРЫ|ПОИСК С РАБОЧЕГО СТОЛА|КОД ВОЗВРАТА|ОКРУЖЕНИЕ|ПРИМЕРЫ|АВТОРЫ|СООБЩЕНИЯ ОБ ОШИБКАХ|СМОТРИТЕ ТАКЖЕ|' ;;
    esac
    [[ $headings == *"|$order" ]] || fail "$page: sections $headings, expected them to end $order"
done
# The English page is what man shows in the C locale, on a plain ASCII terminal.
LC_ALL=C MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/mysletka.1.gz" \
    >"$E2E_TMP/man-c.txt" 2>"$E2E_TMP/man-c.warnings" || fail "man could not render the page in C"
[ ! -s "$E2E_TMP/man-c.warnings" ] || { cat "$E2E_TMP/man-c.warnings" >&2; fail "C locale: warnings"; }
grep -qE 'mysletka +\(Mysletka\) +is' "$E2E_TMP/man-c.txt" || fail "the page in C lost the program's name"
for file in usr/bin/mysletka \
            usr/share/applications/$APP_ID.desktop \
            usr/share/metainfo/$APP_ID.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/$APP_ID.svg \
            usr/share/icons/hicolor/48x48/apps/$APP_ID.png; do
    [ -s "$root/$file" ] || fail "the package has no $file"
done
[ -x "$root/usr/bin/mysletka" ] || fail "the binary is not executable"
[ "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/48x48/apps/$APP_ID.png")" = 48x48 ] ||
    fail "the bitmap icon is not 48x48"

# The entry starts what the package installs and names the icon it installs.
entry=$root/usr/share/applications/$APP_ID.desktop
validate_desktop_entry "$entry" || fail "installed desktop entry"
# One window, one running copy: docks offer no "new window".
grep -qx 'SingleMainWindow=true' "$entry" || fail "the entry does not say SingleMainWindow=true"
validate_metainfo "$root/usr/share/metainfo/$APP_ID.metainfo.xml" --no-net || fail "packaged metainfo"
grep -qx "Exec=mysletka" "$entry" || fail "Exec is not the installed binary"
grep -qx "Icon=$APP_ID" "$entry" || fail "Icon is not the installed icon"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" \
    "$root/usr/share/metainfo/$APP_ID.metainfo.xml" || fail "metainfo launches another entry"

start_desktop
start_program "$root/usr/bin/mysletka"
read -r x y w h < <(window_geometry "$MAIN_WINDOW")
[ "$w $h" = "417 346" ] || fail "installed program's window is ${w}x$h"
# Docks match the window to its entry by the class of its WM_CLASS.
wm_class=$(xprop -id "$MAIN_WINDOW" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_class" ] ||
    fail "the window's class '$wm_class' is not the entry's StartupWMClass '$startup_class'"
click_exit
wait_program_exit 10 || fail "the exit button did not end the installed program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS"
check_program_log
echo "PASS: install"
