#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build.
#   fuzz/run.sh BUILD_DIR regressions        every file under fuzz/regressions/TARGET, once
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET..] each target for SECONDS, from fuzz/corpus/TARGET and the
#                                            shipped data files; new inputs stay in BUILD_DIR/corpus
# Exits non-zero when any input crashed; the crashing input is kept in BUILD_DIR/crashes.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:?build dir}"
mode="${2:?regressions or SECONDS}"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(catalogue settings string_table rich_text console map levels)

# Shipped files that seed each target's corpus.
seeds() {
  case "$1" in
    catalogue) echo "$root/assets/cars.json" ;;
    settings) echo "$root/assets/config/settings.json" ;;
    string_table) echo "$root/assets/localization/ui_table.tsv" ;;
    map) echo "$root/assets/maps/2NormalFreeSorunsuzFinish.json" ;;
    levels) echo "$root/assets/missions/levels.tsv" ;;
  esac
}
dict() {
  case "$1" in
    catalogue | settings | map) echo "-dict=$here/json.dict" ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
mkdir -p "$build/crashes"
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe is missing (cmake --build --preset fuzz)"
    failed+=("$t")
    continue
  fi
  if [ "$mode" = regressions ]; then
    mapfile -t inputs < <(find "$here/regressions/$t" "$here/corpus/$t" -type f | sort)
    if "$exe" -runs=1 "${inputs[@]}" >"$build/crashes/$t-regressions.log" 2>&1; then
      echo "fuzz: $t: ${#inputs[@]} regression inputs ran clean"
    else
      echo "fuzz: $t: a regression input failed; see $build/crashes/$t-regressions.log"
      tail -n 40 "$build/crashes/$t-regressions.log"
      failed+=("$t")
    fi
    continue
  fi
  work="$build/corpus/$t"
  mkdir -p "$work"
  cp -n "$here/corpus/$t"/* "$work"/ 2>/dev/null || true
  for s in $(seeds "$t"); do cp -n "$s" "$work/shipped-$(basename "$s")"; done
  echo "fuzz: $t for ${mode}s"
  # shellcheck disable=SC2046
  if "$exe" -max_total_time="$mode" -timeout=25 -rss_limit_mb=2048 -max_len=32768 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t-" $(dict "$t") "$work" >"$build/crashes/$t.log" 2>&1; then
    grep -E "^stat::number_of_executed_units" "$build/crashes/$t.log" | sed "s/^/fuzz: $t: /"
  else
    echo "fuzz: $t found a failing input; see $build/crashes/$t.log"
    tail -n 60 "$build/crashes/$t.log"
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: every target ran clean (${#targets[@]})"
