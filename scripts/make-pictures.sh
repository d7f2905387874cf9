#!/usr/bin/env bash
# Draws the program's pictures into src/ui/app/resources/pictures/ and rewrites
# src/ui/app/resources/pictures.qrc. The PNG files are committed: run this only
# after changing scripts/pictures/draw_pictures.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/brellwick-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC scripts/pictures/draw_pictures.cpp -o "$work/draw_pictures" \
  $(pkg-config --cflags --libs Qt6Gui)
rm -f src/ui/app/resources/pictures/*.png
QT_QPA_PLATFORM=offscreen "$work/draw_pictures" src/ui/app/resources
