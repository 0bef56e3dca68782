#!/usr/bin/env bash
# A private CUPS server for the test that prints through a raw queue: its own configuration,
# spool and logs under ORVANTA_TEST_CUPS_ROOT (default build/cups-test-server), reached through
# its own socket ($ROOT/cups.sock, the CUPS_SERVER of the test) and port 127.0.0.1:6631
# (ORVANTA_TEST_CUPS_PORT). The machine's own CUPS, if any, is never touched.
#   cups-server.sh start   starts it (again, if one from an earlier run is left)
#   cups-server.sh stop    stops it
set -euo pipefail
cd "$(dirname "$0")/.."
root="${ORVANTA_TEST_CUPS_ROOT:-$PWD/build/cups-test-server}"
port="${ORVANTA_TEST_CUPS_PORT:-6631}"
pidfile="$root/cupsd.pid"

# shellcheck source=scripts/stop-by-pid-file.sh
. scripts/stop-by-pid-file.sh
stop_instance() { stop_by_pid_file "$pidfile"; }

case "${1:-}" in
start)
  stop_instance
  rm -rf "$root"
  mkdir -p "$root"/{etc/ppd,etc/ssl,spool/tmp,cache,run,log}
  chmod 0755 "$root" "$root"/spool "$root"/spool/tmp
  cat >"$root/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $root/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Location /admin>
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow localhost
  </Limit>
</Policy>
CONF
  cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/run
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
CONF
  /usr/sbin/cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" </dev/null >>"$root/log/cupsd.out" 2>&1 &
  echo $! >"$pidfile"
  # cupsd takes a moment before it answers requests.
  for _ in $(seq 100); do
    if CUPS_SERVER="$root/cups.sock" lpstat -r 2>/dev/null | grep -q "is running"; then
      echo "Private CUPS server for the tests started: CUPS_SERVER=$root/cups.sock"
      exit 0
    fi
    sleep 0.1
  done
  echo "The private CUPS server did not start (see $root/log/)" >&2
  exit 1
  ;;
stop) stop_instance ;;
*) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
