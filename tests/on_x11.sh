#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb), where Qt follows a real pointer.
# Usage: on_x11.sh PROGRAM [ARGUMENT...]
set -euo pipefail
work=$(mktemp -d)
trap 'kill ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=virtual_display.sh
source "$(dirname "$0")/virtual_display.sh"
"$@"
