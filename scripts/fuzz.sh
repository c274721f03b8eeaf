#!/usr/bin/env bash
# Runs every fuzz target (or the named ones) for a given time in the clang tree build/fuzz,
# a few at once, and reports each target's executions and crashes.
#   scripts/fuzz.sh [seconds per target, default 600] [targets at once, default 3] [target...]
# Each target grows its corpus in build/fuzz/fuzz-runs/<target>/corpus from the seeds in
# tests/fuzz/corpus/<target>; crashes, leaks and timeouts land beside it with the run's log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}
parallel=${2:-3}
shift $(( $# < 2 ? $# : 2 ))
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in tests/fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKELMORA_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$parallel" --target "${targets[@]}"

run_one() {
  local target=$1 seconds=$2 runs=$PWD/build/fuzz/fuzz-runs/$1
  mkdir -p "$runs/corpus" "$runs/artifacts"
  local seeds=()
  [ -d "tests/fuzz/corpus/$target" ] && seeds=("$PWD/tests/fuzz/corpus/$target")
  KELMORA_HEADLESS=1 nice "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2048 -artifact_prefix="$runs/artifacts/" "$runs/corpus" "${seeds[@]}" >"$runs/log.txt" 2>&1 || true
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$seconds"

status=0
for target in "${targets[@]}"; do
  runs=build/fuzz/fuzz-runs/$target
  found=$(find "$runs/artifacts" -type f | wc -l)
  executions=$(grep -o 'Done [0-9]* runs' "$runs/log.txt" | grep -o '[0-9]*' || echo "?")
  echo "$target: ${executions} executions in ${seconds} s, ${found} crashes (log: $runs/log.txt)"
  [ "$found" -eq 0 ] || status=1
done
exit "$status"
