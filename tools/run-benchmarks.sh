#!/usr/bin/env bash
# Runs every benchmark executable of a build folder, then the whole-process figures and the windowed
# frame sweep (about 5 minutes).
set -euo pipefail
build=${1:-build/release}
status=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  # The windowed frame benchmark takes its cases from measure-frames.sh, one process each.
  [ "$(basename "$b")" = bench_session ] && continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
if [ -x tools/measure-start.sh ]; then
  bash tools/measure-start.sh "$build/tarvano" || status=1
fi
if [ -x "$build/bench/bench_session" ]; then
  bash tools/measure-frames.sh "$build" || status=1
fi
exit $status
