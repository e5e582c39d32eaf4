#!/usr/bin/env bash
# Runs the window on a virtual display and checks that its window class is the one the desktop
# entry names, so that a desktop can match the running window to its launcher.
# Usage: window_class_test.sh PROGRAM DESKTOP-FILE
set -euo pipefail
program=$1
desktop=$2
expected=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$expected" ] || { echo "no StartupWMClass in $desktop" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill ${xvfb:-} ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"

"$program" &
app=$!
class=""
for _ in $(seq 100); do
    class=$(xprop -name 'RC4 Codierung' WM_CLASS 2>/dev/null || true)
    [ -n "$class" ] && break
    sleep 0.1
done
echo "window: $class"
# WM_CLASS(STRING) = "instance", "class"
actual=$(sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p' <<<"$class")
[ "$actual" = "$expected" ] || { echo "window class '$actual', desktop entry '$expected'" >&2; exit 1; }
