#!/usr/bin/env bash
# Builds the Debian package, the Windows zip and the Windows installer twice, in two folders at
# different depths and a while apart, and compares them byte for byte. Both builds take their
# times from SOURCE_DATE_EPOCH (the Makefile sets it from the last commit).
# Usage: scripts/reproducible.sh [FOLDER]   (default: build-reproducible)
set -euo pipefail
cd "$(dirname "$0")/.."
: "${SOURCE_DATE_EPOCH:?set it, or run make reproducible}"
export SOURCE_DATE_EPOCH
top=$(realpath -m "${1:-build-reproducible}")
jobs=$(nproc)
rm -rf "$top"

build() {  # folder
    local native=$1/native windows=$1/windows
    cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$native" -j "$jobs" >/dev/null
    cpack -G DEB -B "$native/packages" --config "$native/CPackConfig.cmake" >/dev/null
    cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=platform/win32/mingw-w64.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$windows" -j "$jobs" --target rc4 rc4-codierung >/dev/null
    (cd "$windows" && cpack -G ZIP -B packages >/dev/null && cpack -G NSIS -B packages >/dev/null)
    mkdir -p "$1/packages"
    cp "$native"/packages/*.deb "$windows"/packages/*.zip "$windows"/packages/*.exe "$1/packages/"
    (cd "$1/packages" && sha256sum -- * >SHA256SUMS)
}

echo "first build, in $top/a"
build "$top/a"
sleep 2  # so that any time that leaks in differs
echo "second build, in $top/second/b"
build "$top/second/b"

if cmp -s "$top/a/packages/SHA256SUMS" "$top/second/b/packages/SHA256SUMS"; then
    cat "$top/a/packages/SHA256SUMS"
    echo "reproducible: both builds gave the same bytes"
else
    diff "$top/a/packages/SHA256SUMS" "$top/second/b/packages/SHA256SUMS" || true
    echo "not reproducible: the packages above differ (diffoscope shows how)" >&2
    exit 1
fi
