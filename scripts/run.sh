#!/usr/bin/env bash
# Builds and starts Brellwick. When no server is configured (BRELLWICK_DB_HOST
# unset) it starts a private MariaDB server under .local/mariadb, creates the
# database "brellwick" on first use and connects the program to it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh
# The office's program: optimised, in a folder of its own (the test command
# builds its Debug tree in build/), so that running and testing by turns
# rebuild nothing of each other's; a run after a run builds nothing.
build=${BRELLWICK_RUN_BUILD_DIR:-$root/build/release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "${BRELLWICK_JOBS:-$(nproc)}" --target brellwick

if [ -z "${BRELLWICK_DB_HOST:-}" ]; then
  dbdir="$root/.local/mariadb"
  port=${BRELLWICK_LOCAL_PORT:-33306}
  bash scripts/mariadb-private.sh start "$dbdir" "$port"
  set -a
  # shellcheck disable=SC1090
  source <(bash scripts/mariadb-private.sh env "$dbdir")
  set +a
  export BRELLWICK_DB_NAME=${BRELLWICK_DB_NAME:-brellwick}
  exists=$(mariadb --no-defaults --socket="$BRELLWICK_DB_SOCKET" -uroot -N \
    -e "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='$BRELLWICK_DB_NAME'")
  if [ "$exists" = 0 ]; then
    echo "Creating the database $BRELLWICK_DB_NAME on the private server ..."
    # The file holds the Admin password: readable by its owner only from the start.
    (umask 077 && "$build/brellwick" --create-database "$BRELLWICK_DB_NAME" | tee "$dbdir/admin-login.txt")
    echo "(The Admin password is kept in $dbdir/admin-login.txt, readable by you only.)"
  fi
  echo "The private server keeps running; stop it with: bash scripts/mariadb-private.sh stop $dbdir"
fi

exec "$build/brellwick" "$@"
