#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from this build tree,
# unpacked into a scratch root, its desktop files valid and in place, its
# dependencies computed, and its binary starting on a desktop.
source "$(dirname "$0")/lib.sh"
BINARY=$1
BUILD_DIR=$(cd "$(dirname "$BINARY")/.." && pwd)
SOURCE_DIR=${MYSLETKA_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
APP_ID=org.example.Mysletka
[ -f "$BUILD_DIR/CPackConfig.cmake" ] || fail "no CPack configuration in $BUILD_DIR"

desktop-file-validate "$SOURCE_DIR/resources/$APP_ID.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$SOURCE_DIR/resources/$APP_ID.metainfo.xml" >"$E2E_TMP/appstream.log" 2>&1 ||
    { cat "$E2E_TMP/appstream.log" >&2; fail "metainfo"; }

# Packs what the tree has already built; CPack's working files stay in the scratch folder.
cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$E2E_TMP"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = mysletka ] || fail "package name $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
# Libraries from dpkg-shlibdeps, then what it cannot see: the SVG plugin and the fonts.
for wanted in libc6 libqt6core6 libqt6widgets6 libqt6svg6 fonts-crosextra-carlito; do
    grep -Eq "(^|, )$wanted( |,|$)" <<<"$depends" || fail "no $wanted in Depends: $depends"
done

root=$E2E_TMP/root
dpkg -x "$deb" "$root"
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
desktop-file-validate "$entry" || fail "installed desktop entry"
grep -qx "Exec=mysletka" "$entry" || fail "Exec is not the installed binary"
grep -qx "Icon=$APP_ID" "$entry" || fail "Icon is not the installed icon"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" \
    "$root/usr/share/metainfo/$APP_ID.metainfo.xml" || fail "metainfo launches another entry"

start_desktop
start_program "$root/usr/bin/mysletka"
read -r x y w h < <(window_geometry "$MAIN_WINDOW")
[ "$w $h" = "417 346" ] || fail "installed program's window is ${w}x$h"
xdotool mousemove $((x + 4 + 352 + 28)) $((y + 23 + 269 + 25)) click 1
wait_program_exit 10 || fail "the exit button did not end the installed program"
[ "$PROGRAM_STATUS" = 0 ] || fail "exit status $PROGRAM_STATUS"
check_program_log
echo "PASS: install"
