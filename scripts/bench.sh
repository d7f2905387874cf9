#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs each of them against a
# throwaway private MariaDB server; every benchmark prints its own figures.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
build=${BRELLWICK_BENCH_BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' 2>/dev/null || echo 34307)
dbdir=$(mktemp -d "${TMPDIR:-/tmp}/brellwick-bench-db.XXXXXX")
cleanup() { bash "$root/scripts/mariadb-private.sh" stop "$dbdir" || true; rm -rf "$dbdir"; }
trap cleanup EXIT
bash scripts/mariadb-private.sh start "$dbdir" "$port"
set -a
# shellcheck disable=SC1090
source <(bash scripts/mariadb-private.sh env "$dbdir")
set +a

for bench in "$build"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
