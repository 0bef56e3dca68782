#!/usr/bin/env bash
# A private Firebird server for the tests in which several tills, each a process of its own,
# share one database. It is an instance of its own beside any server the machine runs: its own
# port on 127.0.0.1 (ORVANTA_TEST_SERVER_PORT, default 3051), its own configuration, security
# database, lock and temporary folders under ORVANTA_TEST_SERVER_ROOT (default
# build/firebird-test-server), and its SYSDBA password is the test password
# (ORVANTA_TEST_SERVER_PASSWORD, default "orvanta-test"). It is started and stopped by its own
# process id: the machine's own Firebird server, its port and its password are never touched.
#   firebird-server.sh start   starts it (again, if one from an earlier run is left)
#   firebird-server.sh stop    stops it
# Clients reach it as localhost/PORT:/path.
set -euo pipefail
cd "$(dirname "$0")/.."
password="${ORVANTA_TEST_SERVER_PASSWORD:-orvanta-test}"
port="${ORVANTA_TEST_SERVER_PORT:-3051}"
root="${ORVANTA_TEST_SERVER_ROOT:-$PWD/build/firebird-test-server}"
engine=/usr/lib/x86_64-linux-gnu/firebird/3.0
pidfile="$root/firebird.pid"

# The instance's own environment: the engine reads its configuration from $FIREBIRD.
instance_env() {
  export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp"
}

# True when the instance takes the test password (on a small database of its own).
answers() {
  local probe="$root/probe.fdb" statement
  statement="connect 'localhost/$port:$probe'"
  [ -e "$probe" ] || statement="create database 'localhost/$port:$probe'"
  echo "$statement user 'SYSDBA' password '$password'; select 1 from rdb\$database;" |
    timeout 10 isql-fb -q >/dev/null 2>&1
}

running_pid() {
  [ -s "$pidfile" ] || return 1
  local pid
  pid="$(cat "$pidfile")"
  kill -0 "$pid" 2>/dev/null && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = firebird ] && echo "$pid"
}

stop_instance() {
  local pid
  if pid="$(running_pid)"; then
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$pidfile"
}

# Lays out the instance's root: the engine's own files by link, a configuration of its own and
# a new security database holding only SYSDBA with the test password.
make_root() {
  rm -rf "$root"
  mkdir -p "$root/lock" "$root/tmp"
  for entry in firebird.msg intl lib plugins UDF; do ln -s "$engine/$entry" "$root/$entry"; done
  cp /etc/firebird/3.0/plugins.conf "$root/plugins.conf"
  : >"$root/databases.conf"
  cat >"$root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
UdfAccess = None
EOF
  instance_env
  echo "create database '$root/security3.fdb';" | isql-fb -q -user SYSDBA
  isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$root/security3.fdb"
  echo "create user SYSDBA password '$password'; commit;" | isql-fb -q -user SYSDBA "$root/security3.fdb"
}

case "${1:-}" in
start)
  stop_instance
  make_root
  # The server itself, without the guard: the guard keeps a lock of its own at a fixed place
  # and would keep the machine's own guard from starting.
  (instance_env && exec setsid /usr/sbin/firebird </dev/null >>"$root/server.log" 2>&1) &
  echo $! >"$pidfile"
  for _ in $(seq 100); do
    if answers; then
      echo "Private Firebird server for the tests started on 127.0.0.1 port $port"
      exit 0
    fi
    sleep 0.1
  done
  echo "The private Firebird server did not start on port $port; the multi-till tests will fail." >&2
  stop_instance
  exit 1
  ;;
stop)
  stop_instance
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
