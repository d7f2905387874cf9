#!/usr/bin/env bash
# Saves pictures of the program's windows on a generated camp (offscreen),
# against a throwaway private MariaDB server. Arguments go to the program:
#   bash scripts/screenshots.sh [--folder=/tmp/shots] [--scale=1.0] [--seed=1]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
build=${BRELLWICK_BENCH_BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target brellwick_screenshots

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' 2>/dev/null || echo 34308)
dbdir=$(mktemp -d "${TMPDIR:-/tmp}/brellwick-shots-db.XXXXXX")
cleanup() { bash "$root/scripts/mariadb-private.sh" stop "$dbdir" || true; rm -rf "$dbdir"; }
trap cleanup EXIT
bash scripts/mariadb-private.sh start "$dbdir" "$port"
set -a
# shellcheck disable=SC1090
source <(bash scripts/mariadb-private.sh env "$dbdir")
set +a
QT_QPA_PLATFORM=offscreen "$build/bench/brellwick_screenshots" "$@"
