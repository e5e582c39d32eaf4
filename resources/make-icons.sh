#!/usr/bin/env bash
# Makes the PNG and ICO from the XPM source; run after editing rc4-codierung.xpm.
# Needs ImageMagick (Debian: imagemagick).
set -euo pipefail
cd "$(dirname "$0")"
convert rc4-codierung.xpm -strip PNG8:rc4-codierung.png
convert rc4-codierung.xpm -strip -colors 16 -compress none rc4-codierung.ico
