#!/usr/bin/env bash
# Runs each screenshot script of tools/screenshots/ in a real window (SDL's offscreen driver, no X server
# needed) on a fresh data folder. Scripts name their PNG files relative to the repository root; the word
# SIZE in a script stands for the window size (WxH), for shots taken at several sizes.
#   tools/take-screenshots.sh [build/release/tarvano] [script-name-filter] [WxH]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/release/tarvano}
filter=${2:-}
size=${3:-1280x720}
for script in tools/screenshots/*.txt; do
  name=$(basename "$script" .txt)
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  data=$(mktemp -d)
  echo "== $name ($size)"
  sed "s/SIZE/$size/g" "$script" >"$data/script.txt"
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$exe" --size "$size" --seed 1 --data-dir "$data" --script "$data/script.txt" 2>"$data/err.txt" \
    | grep -v '^ok$' || true
  grep -E '^\S+ \S+ error ' "$data/err.txt" || true
  rm -rf "$data"
done
