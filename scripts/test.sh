#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"

jobs=${GX_JOBS:-$(nproc)}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

build="$root/build/test"
# -O0 -g1: the suites run in seconds either way, so the build is what counts: unoptimised code with only
# the line tables a sanitizer report needs compiles in about half the time of "-O1 -g".
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
    -DGX_SANITIZE=ON -DGX_SHARED_AREAS=ON -DGX_BUILD_TESTS=ON -DGX_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# The leak checker need not follow __tls_get_addr: its record of the dynamic TLS of the libraries the GL
# driver loads (llvmpipe's LLVM) goes stale on this glibc, and walking it crashed the checker at exit
# after every test had passed. The engine's own TLS is static and still scanned.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE threads

# The game itself, headless, for a few frames: it must start, draw, end cleanly (no sanitizer report)
# and leave its last frame behind.
smoke="$build/smoke"
rm -rf "$smoke"
mkdir -p "$smoke"
"$build/app/tavrel" --frames 5 --screenshot "$smoke/last-frame.png" --writable-folder "$smoke/data" \
    --resource-root "$root/res" --server local
if [ ! -s "$smoke/last-frame.png" ]; then
    echo "smoke: tavrel wrote no screenshot" >&2
    exit 1
fi
echo "smoke: tavrel drew 5 frames headless"

# The threaded suites once more under ThreadSanitizer (GX_TEST_TSAN=0 skips it): the libraries and the
# ...ThreadTest files are all this build compiles.
if [ "${GX_TEST_TSAN:-1}" != "0" ]; then
    tsan="$root/build/tsan"
    cmake -S "$root" -B "$tsan" "${generator[@]}" \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
        -DGX_TSAN=ON -DGX_BUILD_TESTS=ON -DGX_BUILD_BENCH=OFF
    cmake --build "$tsan" -j "$jobs" --target gx_tests
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ctest --test-dir "$tsan" --output-on-failure -j "$jobs" -L threads
fi
