#!/usr/bin/env bash
# Installs what is missing, builds Kelmora and its sample game, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
# Paths inside the tree hash alike in every clone, so a fresh checkout reuses the cache; the
# working folder is left out of the hash too, which debug builds would otherwise add.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMORA_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
game=build/release/game
cd "$game"
echo "Kelmora starts on the sample data: Exit in the main menu, or closing the window, quits." \
     "Log: \${XDG_DATA_HOME:-~/.local/share}/Quorvane Games/Kelmora/kelmora.log" >&2
exec ./kelmora "$@"
