#!/usr/bin/env bash
# Builds the release in build-release and runs the line-rate benchmarks (lumexa_line_bench): one
# table of every measurement with its limit or goal (marked "goal"), the median of its runs with
# their minimum and maximum, the ratio of the median to the limit or goal and, beside a row, a wait
# its limit leaves out; then the notes on what each limit holds.
# It never fails on a time: it exits non-zero only when the build or a run fails.
#
#   scripts/bench.sh                    # every row, 5 runs (about 25 minutes)
#   scripts/bench.sh --quick            # 2 runs, no 512 KiB image, no whole write over S-frames
#   scripts/bench.sh --only cable,firmware --runs 3
#
# Groups for --only: cable frames firmware files startup. BENCH_BUILD_JOBS limits the
# build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)   # when installed
jobs=()
[ -n "${BENCH_BUILD_JOBS:-}" ] && jobs=(-j "$BENCH_BUILD_JOBS")
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build-release "${jobs[@]}" --target lumexa_line_bench
exec build-release/bench/lumexa_line_bench --program-folder build-release/bin "$@"
