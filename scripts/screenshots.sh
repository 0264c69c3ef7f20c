#!/usr/bin/env bash
# Renders every window of both programs, every page and sheet of them (the configuration program
# in each of its seven languages), at the size each opens at and on a 1024x600 screen, into
# build/screenshots/ (offscreen, on a 1600x1000 screen). The walk is the layout test's, so it also names any window that breaks the
# layout rules; the pictures are written either way.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)   # when installed
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build --target editor_tests updater_dialog_tests lumexa_data

out="$PWD/build/screenshots"
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export LUMEXA_SOURCE_DIR="$PWD"
status=0
LUMEXA_SCREENSHOT_DIR="$out/LumexaGSMManager" build/tests/editor_tests --gtest_filter='WindowLayout.*' || status=1
LUMEXA_SCREENSHOT_DIR="$out/LumexaUpdate" build/tests/updater_dialog_tests --gtest_filter='UpdaterLayout.*' || status=1
echo "$(find "$out" -name '*.png' | wc -l) pictures in build/screenshots/ (<program>/<language>/<size>/<window>-<page>.png;"
echo "a name with ~ shows the whole content of a page that scrolls)."
exit "$status"
