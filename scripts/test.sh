#!/usr/bin/env bash
# Builds Brellwick and runs the whole test suite against a throwaway private
# MariaDB server, which is stopped again afterwards. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# With the faces an ordinary desktop has as well (the URW faces that printing
# packages pull in, DejaVu), so that every run shows the program's own faces
# hold beside them.
bash scripts/install-deps.sh fonts-urw-base35 fonts-dejavu-core
# The store never includes a widget or UI header, nor a room on a higher floor;
# the UI's rooms include only lower floors, each UI header named with ui/.
bash scripts/check-layers.sh
# Outside the main window's folder only the listed files include its header.
bash scripts/check-main-window.sh

build=${BRELLWICK_BUILD_DIR:-$root/build}
jobs=${BRELLWICK_JOBS:-$(nproc)}
# Warnings in the program's own code fail the build. Line tables only (-g1:
# a failing test's backtrace still names its lines) and the gold linker keep a
# fresh build on two cores within CI's time.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRELLWICK_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold >/dev/null
cmake --build "$build" -j "$jobs"

# A free port on 127.0.0.1 for the throwaway server.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' 2>/dev/null || echo 34306)
dbdir=$(mktemp -d "${TMPDIR:-/tmp}/brellwick-test-db.XXXXXX")
cleanup() {
  bash "$root/scripts/mariadb-private.sh" stop "$dbdir" || true
  rm -rf "$dbdir"
}
trap cleanup EXIT
bash scripts/mariadb-private.sh start "$dbdir" "$port"
set -a
# shellcheck disable=SC1090
source <(bash scripts/mariadb-private.sh env "$dbdir")
set +a
# The server's temporary files are its own: another server starting meanwhile
# would delete those in a shared folder.
server_tmp=$(mariadb --no-defaults --socket="$dbdir/mysqld.sock" -uroot -N -e 'SELECT @@tmpdir')
if [ "${server_tmp%/}" != "$dbdir/tmp" ]; then
  echo "test.sh: the test server keeps its temporary files in $server_tmp, not $dbdir/tmp" >&2
  exit 1
fi

cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600
