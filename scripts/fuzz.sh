#!/usr/bin/env bash
# Fuzzes the script interpreter for a bounded time with libFuzzer (clang, ASan and UBSan) over
# the committed seed corpus; a finding is written to build-fuzz/findings/. Not part of
# scripts/test.sh. Without clang it says so and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ is not installed: no fuzzing (on Debian: apt-get install clang)."
    exit 0
fi

seconds="${1:-60}"
build_dir=build-fuzz
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMEXA_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target script_interpreter_fuzz

# New inputs go to a scratch corpus, so that the committed seeds stay as they are.
scratch="$build_dir/corpus/script_interpreter"
findings="$build_dir/findings"
mkdir -p "$scratch" "$findings"
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
"$build_dir/fuzz/script_interpreter_fuzz" -max_total_time="$seconds" -timeout=2 -max_len=4096 \
    -rss_limit_mb=1024 -artifact_prefix="$findings/" \
    "$scratch" tests/fuzz/corpus/script_interpreter
