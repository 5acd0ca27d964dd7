#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Without a display SDL would open its window nowhere and the game would run unseen; --help opens none.
opens_window=yes
for argument in "$@"; do
    [ "$argument" = --help ] && opens_window=no
done
if [ "$opens_window" = yes ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    cat >&2 <<EOF
run.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can be opened.
To run headless, draw off screen for a number of frames and keep a picture of the last one:
    SDL_VIDEODRIVER=offscreen $0 --frames 300 --screenshot /tmp/tavrel.png
EOF
    exit 1
fi

bash "$root/scripts/deps.sh"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

jobs=${GX_JOBS:-$(nproc)}
build="$root/build/run"
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target tavrel
# The sample resource pack, unless the caller names another root.
export TAVREL_RESOURCE_ROOT="${TAVREL_RESOURCE_ROOT:-$root/res}"
# Without a server address the game talks to its local stand-in, which answers from the pack's demo data.
server_given=${TAVREL_SERVER_ADDRESS:-${TAVREL_SERVER:-}}
for argument in "$@"; do
    case "$argument" in --server | --server=* | --server-address | --server-address=*) server_given=yes ;; esac
done
if [ -z "$server_given" ]; then
    export TAVREL_SERVER=local
    # The desktop's store platform is a stand-in too: its login answers the demo player's token.
    export TAVREL_STORE_TOKEN="${TAVREL_STORE_TOKEN:-local-demo-player}"
fi
exec "$build/app/tavrel" "$@"
