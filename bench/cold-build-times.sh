#!/bin/bash
# Cold build times on two cores, as in bench/BUILD_TIMES.md: a fresh clone of the current
# commit built twice with the compiler cache off, once for the program and the demo writer
# (what `make run` builds) and once for everything (what `make test` builds).
# Usage: bench/cold-build-times.sh [CPU list for taskset, default 0,1]
set -euo pipefail
cores=${1:-0,1}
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
    make configure >/dev/null
    echo "$what ($rev, CPUs $cores):"
    time taskset -c "$cores" cmake --build build -j 2 --target lumetra lm_write_demo >/dev/null
  else
    echo "$what ($rev, CPUs $cores):"
    time taskset -c "$cores" make build CMAKE_ARGS=-DLM_WERROR=ON JOBS=2 >/dev/null
  fi
done
