#!/bin/sh
# Runs a command with its own Secret Service: GNOME Keyring on the current (private) session bus,
# with a fresh login keyring, unlocked, in a throwaway home folder. Meant to run under
#   dbus-run-session --config-file=tests/keyring/session.conf -- sh run-with-keyring.sh COMMAND...
# The daemon's process id is passed on as KV_KEYRING_PID.
set -eu

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kv-keyring.XXXXXX")
keyring_pid=
cleanup() {
    if [ -n "$keyring_pid" ]; then kill "$keyring_pid" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

export HOME="$tmp/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Let the keychain library pick the Secret Service whatever desktop the caller runs.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION GNOME_DESKTOP_SESSION_ID

if ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
    echo "gnome-keyring-daemon is not installed (scripts/install-deps installs it)" >&2
    exit 1
fi

# GNOME Keyring creates the login keyring only for a non-empty password; this one guards a keyring
# that lives in the temporary home above and is deleted afterwards.
printf '%s' 'kestrovane-test-keyring' |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$tmp/keyring.log" 2>&1 &
keyring_pid=$!

# Wait until the login collection is the default one.
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | grep -q 'collection/login'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$keyring_pid" 2>/dev/null; then
        echo "GNOME Keyring did not come up on the private session bus:" >&2
        cat "$tmp/keyring.log" >&2
        exit 1
    fi
    sleep 0.1
done

export KV_KEYRING_PID="$keyring_pid" KV_PRIVATE_KEYRING=1
"$@"
