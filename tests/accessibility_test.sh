#!/usr/bin/env bash
# Starts the window on a session bus of its own under a virtual display, with the toolkit's
# accessibility bridge on, reads it as a screen reader would (accessibility.py), presses the
# link, and checks that the page was asked for.   Usage: accessibility_test.sh PROGRAM ADDRESS
set -euo pipefail
if [ -z "${RC4_ON_SESSION_BUS:-}" ]; then
    RC4_ON_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon' >&2)
fi
program=$1
address=$2
work=$(mktemp -d)
trap 'kill ${xvfb:-} ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"

# The browser the desktop would start: a stand-in that records what it is asked to open.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
app=$!
/usr/bin/python3 "$(dirname "$0")/accessibility.py" "$address"
for _ in $(seq 100); do [ -s "$work/opened" ] && break; sleep 0.1; done
opened=$(cat "$work/opened" 2>/dev/null || true)
[ "$opened" = "$address" ] || { echo "FAIL pressing the link opened '$opened', not '$address'"; exit 1; }
echo "ok   pressing the link asks for $address"
