#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; "deps.sh fuzz" adds what
# scripts/fuzz.sh needs besides. Idempotent: asks apt only when something is missing.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
    # the time zones the clock tests switch between
    tzdata
    # cjpeg, for regenerating the JPEG test fixtures (scripts/image-fixtures.py)
    libjpeg-turbo-progs
    # window, GL and input (Mesa's GLES2 through EGL, llvmpipe when headless)
    libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    # images and text
    libpng-dev libjpeg-dev libfreetype-dev libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
    # audio
    libopenal-dev libsndfile1-dev
    # network, files and data
    libcurl4-openssl-dev zlib1g-dev libminizip-dev libtinyxml2-dev librapidxml-dev rapidjson-dev uthash-dev
)
if [ "${1:-}" = "fuzz" ]; then
    # clang with libFuzzer's runtime
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
