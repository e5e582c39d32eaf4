#!/usr/bin/env bash
# Start-up of the Windows programs under Wine, in a prefix of their own on a virtual display:
# the window against a bare Win32 window with the same controls (goal: at most 1.1 with the same
# manifest, icon and version record, at most 1.25 without them), and rc4.exe against an empty
# program, each as a median ratio of alternating runs; then the step view's opening and one step
# (step_bench).   Usage: run.sh WINDOWS-BUILD [ROUNDS]
# 201 rounds: a median of 41 moved by some 3 % from one run to the next, more than the window's
# margin to its bound.
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-201}
here=$(dirname "$(realpath "$0")")
"$here/../../tests/win32/wine-prefix.sh" "$build/bench-wine" >/dev/null
# shellcheck disable=SC1091
source "$build/bench-wine/env"
trap 'wineserver -k 2>/dev/null || true; kill "$(cat "$build/bench-wine/xvfb.pid")" 2>/dev/null || true' EXIT
bench() { wine "$build/bench/win32/start_bench.exe" "$@" | tr -d '\r'; }
printf 'rc4-codierung.exe / bare window, same resources:  '
bench "$rounds" window "$build/ui/rc4-codierung.exe" "$build/bench/win32/bare_window.exe"
printf 'rc4-codierung.exe / bare window, no resources:    '
bench "$rounds" window "$build/ui/rc4-codierung.exe" "$build/bench/win32/plain_bare_window.exe"
printf 'rc4.exe / empty program:                          '
bench "$rounds" console "$build/cli/rc4.exe" "$build/bench/win32/empty.exe" --key Key --text Plaintext
# The step view: opening it against a bare window with its controls, one step, and Start.
wine "$build/bench/win32/step_bench.exe" | tr -d '\r'
