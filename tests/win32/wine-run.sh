#!/usr/bin/env bash
# The emulator CTest runs the Windows programs with: wine in the build's prefix, which
# wine-prefix.sh made and left running.   Usage: wine-run.sh WINE-FOLDER PROGRAM ARGS...
set -euo pipefail
folder=$1
shift
[ -f "$folder/env" ] || { echo "wine-run: no prefix in $folder; run tests/win32/wine-prefix.sh $folder" >&2; exit 1; }
# shellcheck disable=SC1091
source "$folder/env"
exec wine "$@"
