#!/usr/bin/env bash
# Where the memory goes, at the garage and in the driving map: tools/memory/MemoryBench.cpp built
# against BUILD's libraries, run in a window (SDL's offscreen driver) and headless at each quality level
# asked for. The window minus the headless run is the window's and GL driver's share.
#
#   tools/memory-breakdown.sh BUILD [QUALITIES (default "1")] [SECONDS (default 8)]
# LP_NUM_THREADS defaults to 2, as in the frame sweep.
set -euo pipefail
build=${1:?usage: tools/memory-breakdown.sh BUILD [QUALITIES] [SECONDS]}
qualities=${2:-1}
seconds=${3:-8}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

nice -n 10 ninja -C "$build" -j 6 session >/dev/null || echo "memory-breakdown: the build failed; measuring the libraries $build has" >&2
exe="$build/bench_memory"
src="$here/tools/memory/MemoryBench.cpp"
if [[ ! -x "$exe" || "$src" -nt "$exe" || -n "$(find "$build" -maxdepth 1 -name 'lib*.a' -newer "$exe")" ]]; then
    # Every module library of the build, in one group so their order does not matter.
    nice -n 10 c++ -std=c++20 -O2 -DNDEBUG -Wall -Wextra -Werror -Wno-missing-field-initializers -I"$here/src" -I"$here/bench" $(pkg-config --cflags sdl2 epoxy bullet spdlog) \
        "$src" -o "$exe" -Wl,--start-group "$build"/lib*.a -Wl,--end-group \
        $(pkg-config --libs sdl2 epoxy bullet openal sqlite3 icu-uc icu-i18n spdlog fmt stb) -ldl
fi

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
for q in $qualities; do
    for scene in garage drive; do
        echo "### $scene, quality $q, LP_NUM_THREADS=$LP_NUM_THREADS"
        MESA_SHADER_CACHE_DIR=$(mktemp -d) "$exe" --scene "$scene" --quality "$q" --seconds "$seconds"
        "$exe" --scene "$scene" --quality "$q" --seconds "$seconds" --headless
    done
done
