#!/usr/bin/env bash
# What a software centre reads from the installed tree. The metadata and the
# desktop entry as `cmake --install` puts them validate with the default
# addresses, without the network; configured with the addresses of a local
# HTTPS server that serves docs/ (as a project's site would), the metadata
# validates with the network checks too, and `appstreamcli compose` of the
# installed tree keeps the screenshots, the language, the content rating, the
# developer and the releases. The manual page names the bug tracker set.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/metadata.sh"
require_tools cmake appstreamcli desktop-file-validate python3 openssl unshare
[ -x /usr/libexec/appstreamcli-compose ] ||
    { echo "SKIP: not installed: appstream-compose" >&2; exit "$E2E_SKIP"; }
BINARY=$1
BUILD_DIR=$(cd "$(dirname "$BINARY")/.." && pwd)
SOURCE_DIR=${MYSLETKA_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
APP_ID=${MYSLETKA_APP_ID:?the application id, which CTest passes}
metainfo=usr/share/metainfo/$APP_ID.metainfo.xml

# The tree as a packager's DESTDIR gets it.
tree=$E2E_TMP/tree
DESTDIR=$tree cmake --install "$BUILD_DIR" --prefix /usr >"$E2E_TMP/install.log" 2>&1 ||
    { cat "$E2E_TMP/install.log" >&2; fail "cmake --install"; }
validate_desktop_entry "$tree/usr/share/applications/$APP_ID.desktop" || fail "installed desktop entry"
validate_metainfo "$tree/$metainfo" --no-net || fail "installed metainfo, default addresses"

# A certificate authority of the test's own, trusted only inside in_trust.
tls=$E2E_TMP/tls
mkdir -p "$tls/certs"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$tls/key.pem" -out "$tls/cert.pem" \
    >"$E2E_TMP/openssl.log" 2>&1 || { cat "$E2E_TMP/openssl.log" >&2; fail "openssl"; }
# Both forms AppStream's libcurl reads: the bundle and a hashed folder.
cp "$tls/cert.pem" "$tls/certs/ca-certificates.crt"
ln -s ca-certificates.crt "$tls/certs/$(openssl x509 -hash -noout -in "$tls/cert.pem").0"
# in_trust COMMAND...: runs COMMAND with that authority as the system's, in a
# mount namespace of its own. In a chroot, where unshare cannot make the
# namespace private, the system's mounts must propagate nowhere.
if unshare --mount true 2>/dev/null; then
    namespace=(unshare --mount)
elif unshare --mount --propagation unchanged true 2>/dev/null &&
     ! grep -q ' shared:' /proc/1/mountinfo 2>/dev/null; then
    namespace=(unshare --mount --propagation unchanged)
else
    echo "SKIP: no mount namespace of its own here, to trust the test's server" >&2
    exit "$E2E_SKIP"
fi
in_trust() {
    "${namespace[@]}" sh -c 'mount --bind "$0" /etc/ssl/certs && exec "$@"' "$tls/certs" "$@"
}

# The project's site: the home page, the bug tracker, the repository and the
# screenshots, all under docs/.
site=$E2E_TMP/site
mkdir -p "$site/issues" "$site/source"
cp -r "$SOURCE_DIR/docs/screenshots" "$site/screenshots"
echo '<html><title>Mysletka</title></html>' >"$site/index.html"
python3 "$(dirname "$0")/https_server.py" "$site" "$tls/cert.pem" "$tls/key.pem" \
    "$E2E_TMP/port" 240 &
E2E_PIDS+=($!)
wait_for 10 test -s "$E2E_TMP/port" || fail "the test's web server did not start"
address=127.0.0.1:$(cat "$E2E_TMP/port")

# The same sources configured with the site's addresses: a packager's settings.
configured=$E2E_TMP/configured
cmake -S "$SOURCE_DIR" -B "$configured" -DMYSLETKA_BUILD_TESTS=OFF \
    -DMYSLETKA_HOMEPAGE="$address/" -DMYSLETKA_BUGTRACKER="$address/issues/" \
    -DMYSLETKA_REPOSITORY="$address/source/" -DMYSLETKA_SCREENSHOTS="$address/screenshots" \
    -DMYSLETKA_APP_ID="$APP_ID" >"$E2E_TMP/configure.log" 2>&1 || { cat "$E2E_TMP/configure.log" >&2; fail "configure"; }
for url in "https://$address/" "https://$address/issues/" "https://$address/source/" \
           "https://$address/screenshots/main.png"; do
    grep -qF ">$url<" "$configured/resources/$APP_ID.metainfo.xml" ||
        fail "the configured metainfo does not name $url"
done
for page in man/mysletka.1 man/ru/mysletka.1; do
    grep -qxF ".UR https://$address/issues/" "$configured/packaging/$page" ||
        fail "$page does not name the bug tracker set"
done
install -m 644 "$configured/resources/$APP_ID.metainfo.xml" "$tree/$metainfo"
in_trust bash -c 'source "$0"; validate_metainfo "$1"' "$(dirname "$0")/metadata.sh" "$tree/$metainfo" ||
    fail "metainfo with the network checks"

# What a software centre is handed.
catalog=$E2E_TMP/catalog
in_trust appstreamcli compose --no-color --print-report=full --origin mysletka \
    --result-root="$catalog" "$tree" >"$E2E_TMP/compose.log" 2>&1 ||
    { cat "$E2E_TMP/compose.log" >&2; fail "appstreamcli compose"; }
# A hint is something the catalog lost or a check failed on; before AppStream
# 1.0 the one accepted is the <developer> it does not know.
hints=$(sed 's/\x1b\[[0-9;]*m//g' "$E2E_TMP/compose.log" | grep -E '^ *[EWI]: ' || true)
[ "$APPSTREAM_KNOWS_DEVELOPER" = 1 ] || hints=$(grep -Evx ' *I: asv-unknown-tag' <<<"$hints" || true)
[ -z "$hints" ] || { cat "$E2E_TMP/compose.log" >&2; fail "compose hints"; }
developer=()
[ "$APPSTREAM_KNOWS_DEVELOPER" = 1 ] && developer=(--developer)
appstream_check catalog "$(ls "$catalog"/usr/share/swcatalog/xml/mysletka.xml.gz)" "$tree/$metainfo" \
    "$MYSLETKA_VERSION" "https://$address/screenshots/" "${developer[@]}" || fail "composed catalog"
echo "PASS: install metadata (AppStream $appstream_version)"
