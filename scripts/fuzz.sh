#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer (clang, ASan and UBSan), each over its
# committed seed corpus in tests/fuzz/corpus/.
#
#   scripts/fuzz.sh [target|all] [seconds]   one target or every one (default all), each for
#                                            `seconds` (default 60); new inputs are kept in
#                                            build-fuzz/corpus/, crashes in build-fuzz/findings/
#   scripts/fuzz.sh --smoke                  every target for a few seconds from a fixed seed,
#                                            new inputs thrown away (scripts/test.sh runs this)
#   scripts/fuzz.sh --list                   the targets
#
# Targets: settings_file panel_reply link_receive status_frame event_log firmware data_files
# logic_generator script_interpreter bridge_handshake (the _fuzz suffix may be given or left off).
# LUMEXA_BUILD_JOBS sets the build's parallel jobs. Exits 1 when a target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(settings_file panel_reply link_receive status_frame event_log firmware data_files
         logic_generator script_interpreter bridge_handshake)
# The longest input each target takes (a whole settings file or image where one is read).
declare -A max_len=([settings_file]=53000 [panel_reply]=53000 [link_receive]=8192 [status_frame]=2048
                    [event_log]=20000 [firmware]=16384 [data_files]=65536 [logic_generator]=12000
                    [script_interpreter]=4096
                    [bridge_handshake]=1024)

smoke=false
case "${1:-}" in
    --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
    --smoke) smoke=true; shift ;;
esac
chosen="${1:-all}"
seconds="${2:-60}"
chosen="${chosen%_fuzz}"
if [ "$chosen" != all ] && [ -z "${max_len[$chosen]:-}" ]; then
    echo "unknown fuzz target '$chosen'; the targets are: ${targets[*]}" >&2
    exit 2
fi
[ "$chosen" = all ] || targets=("$chosen")

if ! command -v clang++ >/dev/null 2>&1; then
    if $smoke; then
        echo "clang++ is not installed (scripts/setup.sh installs it): no fuzz smoke run." >&2
        exit 1
    fi
    echo "clang++ is not installed: no fuzzing (on Debian: scripts/setup.sh, or apt-get install clang libclang-rt-14-dev)."
    exit 0
fi

build_dir=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)   # when installed
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMEXA_FUZZ=ON >/dev/null
jobs=()
[ -n "${LUMEXA_BUILD_JOBS:-}" ] && jobs=(-j "$LUMEXA_BUILD_JOBS")
cmake --build "$build_dir" "${jobs[@]}" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LUMEXA_SOURCE_DIR="$PWD"
findings="$build_dir/findings"
mkdir -p "$findings"
failed=()
for t in "${targets[@]}"; do
    if $smoke; then
        scratch=$(mktemp -d)
        options=(-seed=1 -max_total_time=3)
    else
        scratch="$build_dir/corpus/$t"
        mkdir -p "$scratch"
        options=(-max_total_time="$seconds")
    fi
    mkdir -p "$findings/$t"
    echo "== $t"
    if ! "$build_dir/fuzz/${t}_fuzz" "${options[@]}" -timeout=10 -max_len="${max_len[$t]}" -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$findings/$t/" "$scratch" "tests/fuzz/corpus/$t" 2>"$build_dir/$t.log"; then
        failed+=("$t")
        tail -60 "$build_dir/$t.log"
    fi
    grep -E "^#[0-9]+[[:space:]]+DONE" "$build_dir/$t.log" || true
    $smoke && rm -rf "$scratch"
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: findings in ${failed[*]} (kept in $findings/)" >&2
    exit 1
fi
