#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: a fresh prefix on a virtual display of its own,
# then CTest, then the X server and the Wine server are stopped.   Usage: run-tests.sh BUILD [ARGS]
set -euo pipefail
build=$(realpath "$1")
shift
here=$(dirname "$(realpath "$0")")
"$here/wine-prefix.sh" "$build/wine"
cleanup() {
    # shellcheck disable=SC1091
    (source "$build/wine/env" && wineserver -k) 2>/dev/null || true
    kill "$(cat "$build/wine/xvfb.pid")" 2>/dev/null || true
}
trap cleanup EXIT
# A hang fails its test within its limit, named by CTest; none may cost CI more than a few minutes.
ctest --test-dir "$build" --output-on-failure --timeout 60 "$@"
