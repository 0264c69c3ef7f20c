#!/usr/bin/env bash
# Installs what is missing, builds the release and starts the configuration program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)   # when installed
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
# The updater too: the configuration program starts it from beside itself.
cmake --build build --target LumexaGSMManager LumexaUpdate lumexa_data
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is set: starting LumexaGSMManager under xvfb-run."
    exec xvfb-run -a build/bin/LumexaGSMManager "$@"
fi
exec build/bin/LumexaGSMManager "$@"
