#!/usr/bin/env bash
# The emulator CTest runs the Windows programs with: wine in the build's prefix, which
# wine-prefix.sh made and left running.   Usage: wine-run.sh WINE-FOLDER PROGRAM ARGS...
set -euo pipefail
folder=$1
shift
[ -f "$folder/env" ] || { echo "wine-run: no prefix in $folder; run tests/win32/wine-prefix.sh $folder" >&2; exit 1; }
# shellcheck disable=SC1091
source "$folder/env"

# Wine 8's debugger ends a crashed program with status 0 once it has printed the backtrace: a
# crash would pass. Wine's own line on standard error is what tells, so standard error goes
# through tee; standard output stays as it is (it may be binary).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/errors"
tee "$work/errors.txt" <"$work/errors" >&2 &
tee=$!
# CTest ends a test that runs out of time with SIGKILL: the program must not outlive this script.
setpriv --pdeathsig KILL wine "$@" <&0 2>"$work/errors" &
program=$!
status=0
wait "$program" || status=$?
wait "$tee" || true
if grep -q '^wine: Unhandled .*starting debugger' "$work/errors.txt"; then
    echo "wine-run: $(basename "$1") crashed; the backtrace is on its standard output" >&2
    exit 134
fi
exit "$status"
