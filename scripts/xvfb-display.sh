#!/usr/bin/env bash
# A private X display for the tests that tap with real window-system input: Xvfb on display
# ORVANTA_TEST_DISPLAY (default :93) at 1024x768, its process id in build/xvfb-test-display.pid.
#   xvfb-display.sh start   starts it (again, if one from an earlier run is left)
#   xvfb-display.sh stop    stops it
set -euo pipefail
cd "$(dirname "$0")/.."
display="${ORVANTA_TEST_DISPLAY:-:93}"
pidfile="$PWD/build/xvfb-test-display.pid"

# shellcheck source=scripts/stop-by-pid-file.sh
. scripts/stop-by-pid-file.sh
stop_instance() { stop_by_pid_file "$pidfile"; }

case "${1:-}" in
start)
  stop_instance
  mkdir -p "$(dirname "$pidfile")"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  echo $! >"$pidfile"
  for _ in $(seq 50); do
    DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && exit 0
    sleep 0.1
  done
  echo "Xvfb did not start on $display" >&2
  exit 1
  ;;
stop) stop_instance ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
