#!/usr/bin/env bash
# Builds the harnesses of fuzz/ with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for the given number of seconds (default 60), starting from the seeds fuzz/CMakeLists.txt
# lists. The corpus grows in build/fuzz/corpus/<harness>/; an input that breaks a reader is kept in
# build/fuzz/findings/<harness>/ and belongs, once the fault is mended, in tests/fixtures/fuzz-cases/,
# where the test command replays it.
#   scripts/fuzz.sh [seconds] [harness...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" fuzz

seconds=${1:-60}
shift || true
jobs=${GX_JOBS:-$(nproc)}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

build="$root/build/fuzz"
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGX_FUZZ=ON -DGX_BUILD_TESTS=OFF -DGX_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target gx_fuzzers

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for seeds in "$build"/fuzz/fuzz_*.seeds; do
        name=$(basename "$seeds" .seeds)
        harnesses+=("${name#fuzz_}")
    done
fi

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for name in "${harnesses[@]}"; do
    corpus="$build/corpus/$name"
    findings="$build/findings/$name"
    mkdir -p "$corpus" "$findings"
    while IFS= read -r seed; do
        [ -n "$seed" ] && cp -n "$seed" "$corpus/" 2>/dev/null || true
    done <"$build/fuzz/fuzz_$name.seeds"
    # The replay's bound on what one input may hold is also the largest allocation the fuzzer lets pass,
    # so an input that asks for hundreds of MiB is kept as a finding instead of going unnoticed.
    limit=$(cat "$build/fuzz/fuzz_$name.limit")
    echo "fuzz: $name for ${seconds}s"
    # -close_fd_mask=1 keeps the readers' log lines out of libFuzzer's report.
    if ! "$build/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb="$limit" -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" \
        >"$build/$name.log" 2>&1; then
        failed+=("$name")
        tail -n 40 "$build/$name.log"
    fi
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/$name.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in ${failed[*]} (see build/fuzz/findings/)" >&2
    exit 1
fi
echo "fuzz: ${#harnesses[@]} harnesses ran ${seconds}s each without a finding"
