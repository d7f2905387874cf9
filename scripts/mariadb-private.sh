#!/usr/bin/env bash
# Starts or stops a private MariaDB server: its own data folder, a TCP port on
# 127.0.0.1 and a socket in that folder, and a user with a password.
#
#   mariadb-private.sh start DIR PORT    creates DIR on first use, starts the server
#   mariadb-private.sh stop DIR          stops the server of DIR
#   mariadb-private.sh env DIR           prints the BRELLWICK_DB_* settings of DIR
#
# The account is brellwick@127.0.0.1 / brellwick@localhost with the password
# kept in DIR/password (made at random on first use, mode 600).
set -euo pipefail

cmd=${1:?start, stop or env}
dir=${2:?data folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
sock="$dir/mysqld.sock"
pidfile="$dir/mysqld.pid"
# Temporary files stay beside data/, never in the system's /tmp: a MariaDB
# server that starts deletes every #sql file it finds in its temporary folder,
# so a shared one loses the running servers' temporary tables. The install's
# bootstrap server is such a server too: set-ups sharing a folder crash each
# other's installs.
tmpdir="$dir/tmp"

find_bin() {
  for b in "$@"; do
    if command -v "$b" >/dev/null 2>&1; then command -v "$b"; return; fi
    for p in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
      if [ -x "$p/$b" ]; then echo "$p/$b"; return; fi
    done
  done
  echo "mariadb-private.sh: none of $* found; run scripts/install-deps.sh" >&2
  exit 1
}

case "$cmd" in
start)
  port=${3:?port}
  server=$(find_bin mariadbd mysqld)
  client=$(find_bin mariadb mysql)
  # Everything started from here (the install, the server, the client) keeps
  # to the folder's own temporary folder.
  mkdir -p "$tmpdir"
  export TMPDIR="$tmpdir"
  fresh=0
  if [ ! -d "$dir/data/mysql" ]; then
    fresh=1
    installer=$(find_bin mariadb-install-db mysql_install_db)
    # The installer hands the options it does not know (--tmpdir) on to its
    # bootstrap server split at blanks, as it does some of its own paths.
    case $dir in *[[:space:]]*)
      echo "mariadb-private.sh: mariadb-install-db cannot take a data folder whose path holds a blank: $dir" >&2
      exit 1 ;;
    esac
    "$installer" --no-defaults --datadir="$dir/data" --tmpdir="$tmpdir" --user="$(id -un)" \
      --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 || {
      cat "$dir/install.log" >&2; exit 1; }
    # Made readable by its owner only from the start (never loosened and mended after).
    (umask 077 && head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' >"$dir/password")
  fi
  echo "$port" >"$dir/port"
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    echo "MariaDB already running for $dir" >&2
    exit 0
  fi
  "$server" --no-defaults --datadir="$dir/data" --socket="$sock" --pid-file="$pidfile" \
    --port="$port" --tmpdir="$tmpdir" --bind-address=127.0.0.1 --user="$(id -un)" \
    --log-error="$dir/error.log" --skip-name-resolve \
    --innodb-buffer-pool-size=128M --innodb-log-file-size=48M \
    --innodb-flush-log-at-trx-commit=2 --max-connections=200 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    >"$dir/server.out" 2>&1 &
  for _ in $(seq 1 120); do
    if "$client" --no-defaults --socket="$sock" -uroot -e "SELECT 1" >/dev/null 2>&1; then break; fi
    sleep 0.25
  done
  if ! "$client" --no-defaults --socket="$sock" -uroot -e "SELECT 1" >/dev/null 2>&1; then
    echo "MariaDB did not start; see $dir/error.log" >&2
    tail -20 "$dir/error.log" >&2 || true
    exit 1
  fi
  if [ "$fresh" = 1 ]; then
    pw=$(cat "$dir/password")
    "$client" --no-defaults --socket="$sock" -uroot <<SQL
CREATE USER 'brellwick'@'127.0.0.1' IDENTIFIED BY '$pw';
CREATE USER 'brellwick'@'localhost' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON *.* TO 'brellwick'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'brellwick'@'localhost' WITH GRANT OPTION;
SET GLOBAL log_bin_trust_function_creators = 1;
FLUSH PRIVILEGES;
SQL
  fi
  "$client" --no-defaults --socket="$sock" -uroot -e "SET GLOBAL log_bin_trust_function_creators = 1" >/dev/null
  ;;
stop)
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 120); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$pidfile"
  fi
  ;;
env)
  echo "BRELLWICK_DB_HOST=127.0.0.1"
  echo "BRELLWICK_DB_PORT=$(cat "$dir/port")"
  echo "BRELLWICK_DB_USER=brellwick"
  echo "BRELLWICK_DB_PASSWORD=$(cat "$dir/password")"
  echo "BRELLWICK_DB_SOCKET=$sock"
  ;;
*)
  echo "usage: $0 start DIR PORT | stop DIR | env DIR" >&2
  exit 2
  ;;
esac
