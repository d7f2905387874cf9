#!/usr/bin/env bash
# scripts/mariadb-private.sh next to other set-ups on one machine. A set-up
# keeps its own temporary folder, its install included: a MariaDB that starts
# (the install's bootstrap server too) deletes the #sql files of its temporary
# folder, so set-ups sharing the system's one break each other's temporary
# tables and crash.
#
# First one set-up whose TMPDIR (the system's temporary folder, as the
# environment names it) is a folder the set-up must leave alone: once
# missing, once holding #sql files of another server; the set-up starts and
# the files are still there. Then four set-ups started at once on fresh data
# folders, five rounds, all with one shared TMPDIR: every one starts, answers
# on its port with its own temporary folder, and stops cleanly. The shared
# TMPDIR is a folder of the test's own that stands for the system's, so that a
# set-up that uses it harms no other set-up on the machine. Exits non-zero
# listing what failed.
#
#   private_server_test.sh [SCRIPT]    SCRIPT: the set-up script to check
#                                      (default: the tree's)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
script=${1:-$root/scripts/mariadb-private.sh}
rounds=5
together=4

work=$(mktemp -d "${TMPDIR:-/tmp}/private-server-test.XXXXXX")
started=()
cleanup() {
  for dir in "${started[@]}"; do bash "$script" stop "$dir" >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap cleanup EXIT

client=$(command -v mariadb || command -v mysql) || { echo "FAIL: no MariaDB client; run scripts/install-deps.sh" >&2; exit 1; }
failures=()
fail() { failures+=("$*"); echo "FAIL: $*" >&2; }

# Sets port to a port of 127.0.0.1 nobody listens on, below the range the
# system hands out to outgoing connections, and none given out before in this
# run (so it is called in this shell, never in a subshell).
taken=" "
next_port() {
  while :; do
    port=$((20000 + RANDOM % 12000))
    case $taken in *" $port "*) continue ;; esac
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      taken="$taken$port "
      return
    fi
  done
}

# Checks the server of DIR, started on PORT: it answers the account the script
# made, over TCP, and keeps its temporary files in DIR/tmp.
check_answers() {
  local what=$1 dir=$2 port=$3 answer
  answer=$("$client" --no-defaults -h127.0.0.1 -P"$port" -ubrellwick -p"$(cat "$dir/password")" -N \
    -e 'SELECT @@tmpdir' 2>&1) || { fail "$what: does not answer on port $port: $answer"; return; }
  [ "${answer%/}" = "$dir/tmp" ] || fail "$what: keeps its temporary files in $answer, not $dir/tmp"
}

# Checks the server of DIR, whose pid was PID, shut down cleanly when stopped
# (STOPPED: the stop's exit code).
check_stopped() {
  local what=$1 dir=$2 pid=$3 stopped=$4
  [ "$stopped" -eq 0 ] || fail "$what: stop failed"
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then fail "$what: still running after stop"; fi
  grep -q 'Shutdown complete' "$dir/error.log" 2>/dev/null || fail "$what: no clean shutdown in $dir/error.log"
  if grep -q '\[ERROR\]' "$dir/error.log" 2>/dev/null; then
    fail "$what: errors in the log: $(grep '\[ERROR\]' "$dir/error.log" | head -3)"
  fi
}

# Why a set-up did not start: the first lines of its output that say so.
reason() {
  grep -E 'ERROR|signal|did not start' "$1" | awk '!seen[$0]++' | head -3 | tr '\n' ' '
}

# Another server's temporary files, which a set-up must leave where they are.
others_files() { mkdir -p "$1" && : >"$1/#sql-temptable-other-1.MAI" && : >"$1/#sql-other_2.frm"; }

# --- One set-up, with a TMPDIR it must not use.
missing=$work/missing-tmp
watched=$work/watched-tmp
others_files "$watched"
watched_before=$(ls -A "$watched")
for case in missing watched; do
  tmp=${!case}
  dir=$work/alone-$case
  next_port
  started+=("$dir")
  if TMPDIR=$tmp bash "$script" start "$dir" "$port" >"$work/alone-$case.out" 2>&1; then
    check_answers "set-up with TMPDIR $case" "$dir" "$port"
    pid=$(cat "$dir/mysqld.pid" 2>/dev/null)
    bash "$script" stop "$dir" >/dev/null 2>&1
    check_stopped "set-up with TMPDIR $case" "$dir" "$pid" $?
  else
    fail "set-up with TMPDIR $case does not start: $(reason "$work/alone-$case.out")"
  fi
done
[ ! -e "$missing" ] || fail "the set-up made the TMPDIR it must not use ($missing)"
watched_after=$(ls -A "$watched")
[ "$watched_after" = "$watched_before" ] ||
  fail "the set-up changed the TMPDIR it must not use: before: $(echo $watched_before) after: $(echo $watched_after)"
[ ${#failures[@]} -eq 0 ] && echo "ok: a set-up keeps out of the system's temporary folder"

# --- Four set-ups at once, five rounds, one TMPDIR shared by all.
shared=$work/shared-tmp
others_files "$shared"
shared_before=$(ls -A "$shared")
alone_failures=${#failures[@]}
for round in $(seq 1 "$rounds"); do
  dirs=() ports=() pids=()
  for n in $(seq 1 "$together"); do
    dirs+=("$work/round$round-$n")
    next_port
    ports+=("$port")
    started+=("$work/round$round-$n")
  done
  for i in "${!dirs[@]}"; do
    TMPDIR=$shared bash "$script" start "${dirs[$i]}" "${ports[$i]}" >"$work/round$round-$i.out" 2>&1 &
    pids+=($!)
  done
  for i in "${!dirs[@]}"; do
    what="round $round, set-up $((i + 1))"
    if wait "${pids[$i]}"; then
      check_answers "$what" "${dirs[$i]}" "${ports[$i]}"
    else
      fail "$what does not start: $(reason "$work/round$round-$i.out")"
    fi
  done
  # Stopped at once too.
  servers=() stops=()
  for i in "${!dirs[@]}"; do
    servers+=("$(cat "${dirs[$i]}/mysqld.pid" 2>/dev/null)")
    [ -n "${servers[$i]}" ] || { stops+=(""); continue; }
    bash "$script" stop "${dirs[$i]}" >/dev/null 2>&1 &
    stops+=($!)
  done
  for i in "${!dirs[@]}"; do
    [ -n "${stops[$i]}" ] || continue
    wait "${stops[$i]}"
    check_stopped "round $round, set-up $((i + 1))" "${dirs[$i]}" "${servers[$i]}" $?
  done
done
shared_after=$(ls -A "$shared")
[ "$shared_after" = "$shared_before" ] || fail "the set-ups changed the shared TMPDIR: after: $(echo $shared_after)"
[ ${#failures[@]} -eq "$alone_failures" ] &&
  echo "ok: $((rounds * together)) set-ups, $together at a time, start and stop cleanly"

if [ ${#failures[@]} -gt 0 ]; then
  echo "${#failures[@]} failed:" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
