#!/usr/bin/env bash
# Installs what is missing, builds Kelmora and its sample game, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELMORA_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
game=build/release/game
if [ ! -x "$game/kelmora" ]; then
  echo "The game program is not built yet: only the libraries and tools exist so far." >&2
  exit 0
fi
cd "$game"
exec ./kelmora "$@"
