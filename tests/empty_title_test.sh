#!/usr/bin/env bash
# A program file named with a full stop first has an empty title, and the error box's caption
# is exactly that: empty, not the file name a toolkit would put in its place. Runs a copy of
# the program on a virtual display, empties the key, presses Start, and reads the box's names.
# Usage: empty_title_test.sh PROGRAM
set -euo pipefail
work=$(mktemp -d)
cp "$1" "$work/.HIDDEN"
trap 'kill ${xvfb:-} ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"

"$work/.HIDDEN" &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^RC4 Codierung$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
# Input reaches the window once it is mapped.
for _ in $(seq 100); do
    xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && break
    sleep 0.1
done
# The key field stands at (16, 56); Start at (472, 200).
xdotool mousemove --window "$window" 100 68 click 1 key ctrl+a Delete
xdotool mousemove --window "$window" 496 212 click 1
box=""
for _ in $(seq 100); do
    for candidate in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [ "$candidate" != "$window" ] && xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null |
            grep -q "window id" && box=$candidate
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || { echo "no error box" >&2; exit 1; }
names=$(xprop -id "$box" WM_NAME _NET_WM_NAME)
echo "$names"
grep -qx 'WM_NAME(STRING) = ' <<<"$names" && grep -qx '_NET_WM_NAME(UTF8_STRING) = ' <<<"$names" ||
    { echo "the box's caption is not empty" >&2; exit 1; }
