#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (or with
# ThreadSanitizer: --tsan) and runs every test with CTest; the ASan run ends with a short smoke
# run of every fuzz target (scripts/fuzz.sh --smoke, built with clang).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=address
build_dir=build-asan
if [ "${1:-}" = "--tsan" ]; then
    sanitize=thread
    build_dir=build-tsan
fi

scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)   # when installed
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DLUMEXA_SANITIZE="$sanitize" -DLUMEXA_WERROR=ON >/dev/null
cmake --build "$build_dir"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp:${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
# The updater's benchmark once, on a small image (the README gives the longer runs).
bench/lumexa_bench --benchmark_filter='UpdaterProgramming/4096/'
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
cd ..
# Every fuzz target a few seconds from a fixed seed, so that they keep building and passing.
if [ "$sanitize" = address ]; then
    scripts/fuzz.sh --smoke
fi
