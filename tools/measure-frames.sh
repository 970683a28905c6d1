#!/usr/bin/env bash
# Where a frame goes: the windowed frame benchmark (bench_session) over the garage and the driving map at
# every quality level, on 2 rasteriser threads and on all of them, each case in its own process with an
# empty Mesa shader cache (so the longest frame after loading is a first run's). RUNS=2 runs every case
# again on the warm cache. Frame-time logs go to $OUT (default build/frame-logs).
#   tools/measure-frames.sh [build-folder]      SECONDS_PER_CASE=20 RUNS=1 OUT=...
set -euo pipefail
# Run 1 of each case starts on an empty shader cache.
build=${1:-build/release}
bench="$build/bench/bench_session"
seconds=${SECONDS_PER_CASE:-20}
runs=${RUNS:-1}
out=${OUT:-$build/frame-logs}
[ -x "$bench" ] || { echo "measure-frames: $bench is not built" >&2; exit 1; }
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen
all=$(nproc)
cases=(
  "garage 0 1280x720" "garage 1 1280x720" "garage 2 1280x720"
  "drive 0 1280x720" "drive 1 1280x720" "drive 2 1280x720"
  "drive 1 2400x1080"
)
echo "nproc $all, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| run | scene | quality | size | rasteriser threads | fps | CPU ms/frame (all threads) | game ms | render CPU ms | driver ms | draws | shadow draws | triangles | samples/frame (× window) | peak RSS MB garage / driving | longest frame after load ms | longest loading frame ms |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
status=0
for threads in 2 "$all"; do
  for c in "${cases[@]}"; do
    read -r scene quality size <<<"$c"
    # The wide screen is a 2-thread figure only (phones are the weak case).
    if [ "$size" != 1280x720 ] && [ "$threads" != 2 ]; then continue; fi
    cache=$(mktemp -d /tmp/tarvano-shadercache-XXXXXX)
    for run in $(seq 1 "$runs"); do
      log="$out/$scene-q$quality-$size-t$threads-run$run.csv"
      MESA_SHADER_CACHE_DIR=$cache LP_NUM_THREADS=$threads \
        "$bench" --scene "$scene" --quality "$quality" --size "$size" --seconds "$seconds" --log "$log" \
        2>"$log.stderr" | sed "s/^| /| $run | /" || { status=1; echo "| $run | $scene | $quality | $size | $threads | failed: see $log.stderr |"; }
    done
    rm -rf "$cache"
  done
done
# As a player's game runs: the 60 fps target with the dynamic resolution, on the wide screen.
for scene in garage drive; do
  cache=$(mktemp -d /tmp/tarvano-shadercache-XXXXXX)
  log="$out/$scene-q1-2400x1080-t2-dynamic60.csv"
  MESA_SHADER_CACHE_DIR=$cache LP_NUM_THREADS=2 \
    "$bench" --scene "$scene" --quality 1 --size 2400x1080 --seconds "$seconds" --dynamic 60 --log "$log" \
    2>"$log.stderr" | sed "s/^| /| 1 | /" || { status=1; echo "| 1 | $scene | dynamic | failed: see $log.stderr |"; }
  rm -rf "$cache"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
