# Sourced first by each Orca test, with the test's own arguments.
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
