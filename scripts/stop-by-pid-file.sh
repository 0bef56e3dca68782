# Sourced by the scripts that start the tests' private servers: stops the process whose id the
# file names (if it still runs), waiting up to five seconds for it to end, then removes the file.
stop_by_pid_file() {
  local pidfile="$1"
  if [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    kill "$(cat "$pidfile")"
    for _ in $(seq 50); do kill -0 "$(cat "$pidfile")" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$pidfile"
}
