#!/bin/sh
# Runs a command inside the current (private) D-Bus session with a freshly
# unlocked keyring in a temporary home. Use: dbus-run-session -- sh with_keyring.sh CMD...
set -eu
home=$(mktemp -d)
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
eval "$(printf 'zorvel-test' | gnome-keyring-daemon --unlock --components=secrets)"
status=0
"$@" || status=$?
[ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null || true
rm -rf "$home"
exit "$status"
