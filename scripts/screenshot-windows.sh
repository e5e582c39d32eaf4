#!/usr/bin/env bash
# Runs the Windows program under Wine on a virtual display, presses Start, and saves
# docs/screenshot-windows.png: the window as Wine draws it, frame included.
# Usage: scripts/screenshot-windows.sh [Windows build folder]   (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
scripts/setup.sh xdotool imagemagick x11-utils
[ -f "$build/ui/rc4-codierung.exe" ] || { echo "build it first: make build-windows" >&2; exit 1; }

tests/win32/wine-prefix.sh "$build/screenshot-wine" >/dev/null
# shellcheck disable=SC1091
source "$build/screenshot-wine/env"
trap 'wineserver -k 2>/dev/null || true; kill "$(cat "$build/screenshot-wine/xvfb.pid")" 2>/dev/null || true' EXIT
probe() { wine "$build/tests/probe.exe" "$@" | tr -d '\r'; }

xdotool mousemove 0 0
wine "$build/ui/rc4-codierung.exe" &
for _ in $(seq 100); do probe window >/dev/null 2>&1 && break; sleep 0.2; done
sleep 0.5
read -r left top _ _ <<<"$(probe window)"
# Start sits at (472, 200) and is 49 x 25 in the client area.
xdotool mousemove "$((left + 496))" "$((top + 212))" click 1
sleep 0.5
xdotool mousemove "$((left + 600))" "$((top + 30))"
sleep 0.3
window=$(xdotool search --name '^RC4 Codierung$' | head -n 1)
mkdir -p docs
import -window "$window" docs/screenshot-windows.png
echo "wrote docs/screenshot-windows.png"
