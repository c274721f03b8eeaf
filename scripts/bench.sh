#!/usr/bin/env bash
# Builds the benchmarks in a Release tree and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
# Paths inside the tree hash alike in every clone, so a fresh checkout reuses the cache; the
# working folder is left out of the hash too, which debug builds would otherwise add.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMORA_TESTS=OFF -DKELMORA_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
for program in build/bench/bench/*_bench; do
  [ -x "$program" ] && "$program"
done
