#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; does nothing when they
# are all there already, so it is safe to run every time. Extra package names may be given.
set -euo pipefail

packages=(
    build-essential cmake pkgconf clang libclang-rt-dev
    libgtest-dev libgmock-dev libbenchmark-dev libssl-dev openssl hyperfine
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-liberation
    qt6-translations-l10n desktop-file-utils appstream
    help2man groff-base man-db lintian bash-completion
    xvfb xauth x11-utils xdotool imagemagick at-spi2-core python3-pyatspi dbus-daemon
    orca speech-dispatcher icewm python3-xlib
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest wine wine64 fonts-wine nsis locales
    emscripten nodejs chromium brotli fonts-freefont-ttf python3-fonttools python3-brotli
    "$@"
)
# Debian's nodejs leaves npm to a package of its own; other builds of nodejs bring it along.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
