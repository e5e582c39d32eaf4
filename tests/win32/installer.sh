#!/usr/bin/env bash
# Builds the installer, installs it silently under Wine, runs the installed rc4.exe --self-test,
# checks the Start-menu entry, uninstalls, and checks that nothing of ours is left.
# Usage: installer.sh WINDOWS-BUILD   (after run-tests.sh made the prefix)
set -euo pipefail
build=$(realpath "$1")
# shellcheck disable=SC1091
source "$build/wine/env"
packages=$build/tests/installer-packages
rm -rf "$packages"
(cd "$build" && cpack -G NSIS -B "$packages" >/dev/null)
installer=$(ls "$packages"/*.exe)
drive=$WINEPREFIX/drive_c
target='C:\RC4-Test'
folder=$drive/RC4-Test

wine "$installer" /S "/D=$target"
[ -x "$folder/bin/rc4-codierung.exe" ] || { echo "not installed: $folder"; exit 1; }
wine "$folder/bin/rc4.exe" --self-test | tr -d '\r' | grep -qx '11 passed, 0 failed' ||
    { echo "the installed rc4.exe --self-test failed"; exit 1; }
[ -f "$folder/LICENSE" ] || { echo "no licence installed"; exit 1; }
shortcuts=$(find "$drive" -name 'RC4 Codierung.lnk' | wc -l)
[ "$shortcuts" -ge 1 ] || { echo "no Start-menu entry"; exit 1; }

# The uninstaller copies itself away and returns at once: wait until it is done.
wine "$folder/Uninstall.exe" /S
for _ in $(seq 100); do [ -e "$folder" ] || break; sleep 0.2; done
[ ! -e "$folder" ] || { echo "left after uninstalling:"; find "$folder"; exit 1; }
left=$(find "$drive" -name 'RC4 Codierung*' | wc -l)
[ "$left" -eq 0 ] || { echo "left after uninstalling:"; find "$drive" -name 'RC4 Codierung*'; exit 1; }
echo "installed, tested and uninstalled"
