#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: a fresh prefix on a virtual display of its own,
# then CTest, then the X server and the Wine server are stopped.   Usage: run-tests.sh BUILD [ARGS]
set -euo pipefail
build=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
# Set before the prefix is made: whatever of it was started goes, however the set-up ends.
cleanup() {
    if [ -f "$build/wine/env" ]; then
        # shellcheck disable=SC1091
        (source "$build/wine/env" && wineserver -k) 2>/dev/null || true
    fi
    [ ! -f "$build/wine/xvfb.pid" ] || kill "$(cat "$build/wine/xvfb.pid")" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
"$here/wine-prefix.sh" "$build/wine"
# A hang fails its test within its limit, named by CTest; none may cost CI more than a few minutes.
ctest --test-dir "$build" --output-on-failure --timeout 60 "$@"
