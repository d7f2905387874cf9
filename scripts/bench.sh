#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs each of them against a
# throwaway private MariaDB server; every benchmark prints its own figures.
# A figure over its goal is printed as a line "over goal: ..." and does not
# stop the run; a benchmark that ends with an error is noted and the next one
# runs. The command ends with one line that sums up what was over goal.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
build=${BRELLWICK_BENCH_BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "${BRELLWICK_JOBS:-$(nproc)}"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' 2>/dev/null || echo 34307)
dbdir=$(mktemp -d "${TMPDIR:-/tmp}/brellwick-bench-db.XXXXXX")
cleanup() { bash "$root/scripts/mariadb-private.sh" stop "$dbdir" || true; rm -rf "$dbdir"; }
trap cleanup EXIT
bash scripts/mariadb-private.sh start "$dbdir" "$port"
set -a
# shellcheck disable=SC1090
source <(bash scripts/mariadb-private.sh env "$dbdir")
set +a

log=$(mktemp "${TMPDIR:-/tmp}/brellwick-bench-log.XXXXXX")
trap 'cleanup; rm -f "$log"' EXIT
ran=0
over=()
for bench in "$build"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  name=$(basename "$bench")
  echo "== $name"
  ran=$((ran + 1))
  code=0
  "$bench" "$@" 2>&1 | tee "$log" || code=${PIPESTATUS[0]}
  while IFS= read -r line; do
    over+=("$name: ${line#over goal: }")
  done < <(grep -a '^over goal: ' "$log" || true)
  if [ "$code" -ne 0 ]; then
    echo "$name ended with exit code $code"
    over+=("$name: ended with exit code $code (see its output)")
  fi
done

if [ ${#over[@]} -eq 0 ]; then
  echo "Summary: $ran benchmarks run, every figure within its goal."
else
  summary=$(printf '%s; ' "${over[@]}")
  echo "Summary: $ran benchmarks run, ${#over[@]} over goal: ${summary%; }"
fi
