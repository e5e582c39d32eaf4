#!/usr/bin/env bash
# Starts the window on a session bus of its own under a virtual display, with the toolkit's
# accessibility bridge on, and reads it as a screen reader would (SCRIPT); given the address,
# the script presses the link, and this checks that the page was asked for.
# Usage: accessibility_test.sh PROGRAM SCRIPT [ADDRESS]
set -euo pipefail
# shellcheck source=own_session_bus.sh
source "$(dirname "$0")/own_session_bus.sh"
program=$1
script=$2
address=${3:-}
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
/usr/bin/python3 "$script" ${address:+"$address"}
[ -n "$address" ] || exit 0
for _ in $(seq 100); do [ -s "$work/opened" ] && break; sleep 0.1; done
opened=$(cat "$work/opened" 2>/dev/null || true)
[ "$opened" = "$address" ] || { echo "FAIL pressing the link opened '$opened', not '$address'"; exit 1; }
echo "ok   pressing the link asks for $address"
