# Checks of the desktop entry and the AppStream metadata, shared by the install
# tests. Source it after lib.sh.

# validate_desktop_entry FILE: desktop-file-validate has nothing to say.
# SingleMainWindow is Desktop Entry 1.5; bookworm's desktop-file-utils (0.26)
# validates against 1.4 and refuses keys it does not know, so there the entry
# must hold the key and everything else in it must be clean.
validate_desktop_entry() {
    local entry=$1 checked=$1 report probe=$E2E_TMP/probe.desktop
    printf '[Desktop Entry]\nType=Application\nName=probe\nExec=true\nSingleMainWindow=true\n' >"$probe"
    if ! desktop-file-validate "$probe" >/dev/null 2>&1; then
        grep -qx 'SingleMainWindow=true' "$entry" || { echo "$entry has no SingleMainWindow=true" >&2; return 1; }
        checked=$E2E_TMP/entry-1.4.desktop
        grep -vx 'SingleMainWindow=true' "$entry" >"$checked"
    fi
    report=$(desktop-file-validate "$checked" 2>&1) && [ -z "$report" ] ||
        { echo "$entry: $report" >&2; return 1; }
}

# The one note every AppStream version makes on an id with capitals, as the
# default has: a packager's lower-case MYSLETKA_APP_ID takes it out.
METAINFO_ACCEPTED=()
[[ ! ${MYSLETKA_APP_ID:-} =~ [A-Z] ]] ||
    METAINFO_ACCEPTED+=('P: [^ ]+:[0-9]+: cid-contains-uppercase-letter [^ ]+')
# AppStream before 1.0 (bookworm's 0.16) does not know <developer>, which 1.0
# reads instead of the deprecated <developer_name>.
appstream_version=$(appstreamcli --version | sed -n 's/.*version: *//Ip' | head -n1)
if [ "$(printf '%s\n1.0\n' "$appstream_version" | sort -V | head -n1)" != 1.0 ]; then
    METAINFO_ACCEPTED+=('I: [^ ]+:[0-9]+: unknown-tag developer')
    APPSTREAM_KNOWS_DEVELOPER=0
else
    APPSTREAM_KNOWS_DEVELOPER=1
fi

# validate_metainfo FILE [ARGS...]: appstreamcli validate --pedantic (with
# ARGS, such as --no-net) passes and notes nothing but the accepted.
validate_metainfo() {
    local file=$1 report issues pattern
    shift
    report=$(appstreamcli validate --pedantic "$@" "$file" 2>&1) ||
        { appstreamcli validate --pedantic --explain "$@" "$file" >&2 || true; return 1; }
    issues=$(grep -E '^[EWIP]: ' <<<"$report" || true)
    for pattern in "${METAINFO_ACCEPTED[@]}"; do
        issues=$(grep -Evx "$pattern" <<<"$issues" || true)
    done
    [ -z "$issues" ] || { echo "$report" >&2; return 1; }
    appstream_check metainfo "$file"
}

appstream_check() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/appstream_check.py" "$@"
}
