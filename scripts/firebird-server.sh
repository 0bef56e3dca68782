#!/usr/bin/env bash
# The Firebird server the multi-till tests share a database through: Debian's firebird3.0-server
# listening on the loopback address only, its SYSDBA password set to the test password
# (ORVANTA_TEST_SERVER_PASSWORD, default "orvanta-test"). Runs as root.
#   firebird-server.sh start   starts it unless it already runs with that password
#   firebird-server.sh stop    stops the server that "start" started
set -euo pipefail
password="${ORVANTA_TEST_SERVER_PASSWORD:-orvanta-test}"
conf=/etc/firebird/3.0/firebird.conf
security=/var/lib/firebird/3.0/system/security3.fdb
started_mark=/run/firebird3.0/started-for-tests
probe=/var/lib/firebird/3.0/data/orvanta-probe.fdb

# True when the server takes the test password (on a small database of its own).
answers() {
  local statement="connect 'localhost:$probe'"
  [ -e "$probe" ] || statement="create database 'localhost:$probe'"
  echo "$statement user 'SYSDBA' password '$password'; select 1 from rdb\$database;" |
    timeout 10 isql-fb -q >/dev/null 2>&1
}

stop_server() {
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
  for _ in $(seq 50); do pgrep -x firebird >/dev/null || return 0; sleep 0.1; done
  pkill -9 -x firebird 2>/dev/null || true
}

case "${1:-}" in
start)
  if answers; then
    echo "Firebird server already running on localhost"
    exit 0
  fi
  stop_server
  if ! grep -qE '^\s*RemoteBindAddress\s*=\s*(localhost|127\.0\.0\.1)\s*$' "$conf"; then
    echo "RemoteBindAddress = 127.0.0.1" >>"$conf"
  fi
  echo "alter user SYSDBA password '$password';" | isql-fb -q -user SYSDBA "$security"
  mkdir -p /run/firebird3.0
  chown firebird:firebird /run/firebird3.0
  su -s /bin/sh firebird -c "/usr/sbin/fbguard -daemon -forever"
  touch "$started_mark"
  for _ in $(seq 100); do
    if answers; then
      echo "Firebird server started on localhost"
      exit 0
    fi
    sleep 0.1
  done
  echo "The Firebird server did not start; the multi-till tests will fail." >&2
  exit 1
  ;;
stop)
  if [ -e "$started_mark" ]; then
    stop_server
    rm -f "$started_mark"
  fi
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
