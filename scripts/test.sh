#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them all:
#   build/debug  AddressSanitizer + UndefinedBehaviorSanitizer, every GoogleTest suite and
#                each fuzz target for a few seconds (our mutation driver; scripts/fuzz.sh
#                runs them with libFuzzer in a clang tree)
#   build/tsan   ThreadSanitizer, the suites that drive real threads
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
# Paths inside the tree hash alike in every clone, so a fresh checkout reuses the cache; the
# working folder is left out of the hash too, which debug builds would otherwise add.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)

configure() { # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELMORA_DEBUG_INFO=-g1 "$@" >/dev/null
}

configure build/debug -DKELMORA_SANITIZE=address
cmake --build build/debug -j "$jobs"
# The thread tree runs only some programs: build those and what they need.
configure build/tsan -DKELMORA_SANITIZE=thread -DCMAKE_UNITY_BUILD=ON
cmake --build build/tsan -j "$jobs" --target kelmora_tests

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
status=0
for dir in build/debug build/tsan; do
  echo "== tests in $dir"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=ignore || status=1
done
exit $status
