#!/usr/bin/env bash
# Opens the step view, then closes the main window as a window manager's close button does
# (WM_DELETE_WINDOW), and checks that the program then ends, with 0, the view open or not.
# Usage: close_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'kill ${xvfb:-} ${app:-} 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
"$program" &
app=$!
window=$(xdotool search --sync --name '^RC4 Codierung$' | head -n 1)
# F9 on the list (clicked for the focus) opens the step view.
read -r left top < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF}
                                                 /Absolute upper-left Y/ {print x, $NF}')
xdotool windowfocus --sync "$window" mousemove $((left + 30)) $((top + 130)) click 1 key F9
xdotool search --sync --name '^Schritt für Schritt$' >/dev/null
/usr/bin/python3 - "$window" <<'PY'
import sys

from Xlib import X, display, protocol

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
delete = protocol.event.ClientMessage(
    window=window, client_type=screen.intern_atom("WM_PROTOCOLS"),
    data=(32, [screen.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
window.send_event(delete)
screen.flush()
PY
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
    echo "FAIL the window was asked to close; the program still runs"
    exit 1
fi
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || { echo "FAIL the program ended with $status, not 0"; exit 1; }
echo "ok   closing the window ends the program, with 0"
