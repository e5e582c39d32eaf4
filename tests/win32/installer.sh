#!/usr/bin/env bash
# Builds the installer, installs it silently under Wine, runs the installed rc4.exe --self-test,
# checks the Start-menu entry and the uninstall entry, uninstalls, and checks that nothing of
# ours is left.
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

# The vendor's key: absent before, and absent again after uninstalling.
vendor='HKLM\Software\The RC4 Codierung developers'
! wine reg query "$vendor" >/dev/null 2>&1 || { echo "$vendor is there before installing"; exit 1; }
wine "$installer" /S "/D=$target"
[ -x "$folder/bin/rc4-codierung.exe" ] || { echo "not installed: $folder"; exit 1; }
wine "$folder/bin/rc4.exe" --self-test | tr -d '\r' | grep -qx '11 passed, 0 failed' ||
    { echo "the installed rc4.exe --self-test failed"; exit 1; }
[ -f "$folder/LICENSE" ] || { echo "no licence installed"; exit 1; }
shortcuts=$(find "$drive" -name 'RC4 Codierung.lnk' | wc -l)
[ "$shortcuts" -ge 1 ] || { echo "no Start-menu entry"; exit 1; }

# The uninstall entry, as the system's settings read it.
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RC4 Codierung'
entry=$(wine reg query "$key" | tr -d '\r') || { echo "no uninstall entry $key"; exit 1; }
value() { awk -v name="$1" '$1 == name { $1 = ""; sub(/^ +/, ""); print }' <<<"$entry"; }
failures=0
expect() {  # name type-and-value
    local got
    got=$(value "$1" | sed 's/ \{2,\}/ /g')
    [ "$got" == "$2" ] || { echo "uninstall entry $1: '$got', want '$2'"; failures=$((failures + 1)); }
}
expect DisplayIcon 'REG_SZ C:\RC4-Test\bin\rc4-codierung.exe'
expect InstallLocation 'REG_SZ C:\RC4-Test'
expect NoModify 'REG_DWORD 0x1'
expect NoRepair 'REG_DWORD 0x1'
[ "$failures" -eq 0 ] || exit 1

# The uninstaller copies itself away and returns at once: wait until it is done.
wine "$folder/Uninstall.exe" /S
for _ in $(seq 100); do [ -e "$folder" ] || break; sleep 0.2; done
[ ! -e "$folder" ] || { echo "left after uninstalling:"; find "$folder"; exit 1; }
! wine reg query "$key" >/dev/null 2>&1 || { echo "the uninstall entry is left"; exit 1; }
! wine reg query "$vendor" >/dev/null 2>&1 || { echo "the key $vendor is left"; exit 1; }
left=$(find "$drive" -name 'RC4 Codierung*' | wc -l)
[ "$left" -eq 0 ] || { echo "left after uninstalling:"; find "$drive" -name 'RC4 Codierung*'; exit 1; }
echo "installed, tested and uninstalled"
