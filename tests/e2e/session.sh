# Sourced first, before lib.sh, by a test that needs a D-Bus session bus of its
# own (a notification host, the accessibility bus, the single-instance name):
# runs the calling script again under dbus-run-session. The accessibility bus
# such a session starts puts its socket in the runtime folder, shared by every
# run on the machine unless each session has a folder of its own; lib.sh ends
# that bus with the test (E2E_OWN_SESSION).
if [ -z "${MYSLETKA_OWN_SESSION:-}" ]; then
    # Skipped (see lib.sh) without a session bus to run on.
    command -v dbus-run-session >/dev/null || { echo "SKIP: not installed: dbus-run-session" >&2; exit 77; }
    _session_runtime=$(mktemp -d /tmp/mysletka-session.XXXXXX)
    _session_status=0
    env MYSLETKA_OWN_SESSION=1 XDG_RUNTIME_DIR="$_session_runtime" \
        dbus-run-session -- bash "$0" "$@" || _session_status=$?
    rm -rf "$_session_runtime"
    exit "$_session_status"
fi
E2E_OWN_SESSION=1
