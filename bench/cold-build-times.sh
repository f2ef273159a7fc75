#!/bin/bash
# Cold build times on two cores, as in bench/BUILD_TIMES.md: a fresh clone of the current
# commit built twice with the compiler cache off, once for the program and the demo writer
# (what `make run` builds) and once for everything (what `make test` builds). Only the build
# is timed, not the configuration.
# Usage: bench/cold-build-times.sh [CPU list for taskset, default 0,1] [CMake options...]
#   bench/cold-build-times.sh 0,1 -DLM_PCH=OFF     the same without precompiled headers
set -euo pipefail
cores=${1:-0,1}
shift || true
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
rev=$(git -C "$top" rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1
TIMEFORMAT="%R s real, %U s user, %S s sys"
for what in program everything; do
  git clone -q "$top" "$work/$what"
  git -C "$work/$what" checkout -q "$rev"
  cd "$work/$what"
  if [ "$what" = program ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_TESTS=OFF "$@" >/dev/null
    targets=(--target lumetra lm_write_demo)
  else
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_TESTS=ON -DLM_WERROR=ON "$@" \
      >/dev/null
    targets=()
  fi
  echo "$what ($rev, CPUs $cores${*:+, $*}):"
  time taskset -c "$cores" cmake --build build -j 2 "${targets[@]}" >/dev/null
done
