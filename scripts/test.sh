#!/usr/bin/env bash
# Builds Orvanta and runs the whole test suite headless (screens on the offscreen platform,
# databases embedded in temporary folders).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The multi-till tests share a database through a private Firebird server on the loopback
# address, an instance of its own beside any server the machine runs.
export ORVANTA_TEST_SERVER_PORT="${ORVANTA_TEST_SERVER_PORT:-3051}"
export ORVANTA_TEST_SERVER="localhost/$ORVANTA_TEST_SERVER_PORT"
# The printing test through a raw queue has a private CUPS server of its own, started the same way.
export ORVANTA_TEST_CUPS_SERVER="${ORVANTA_TEST_CUPS_ROOT:-$PWD/build/cups-test-server}/cups.sock"
# The tests that tap with real input through the X server have a private Xvfb display.
export ORVANTA_TEST_DISPLAY="${ORVANTA_TEST_DISPLAY:-:93}"
trap 'bash scripts/firebird-server.sh stop; bash scripts/cups-server.sh stop; bash scripts/xvfb-display.sh stop' EXIT
bash scripts/firebird-server.sh start || true
bash scripts/cups-server.sh start || true
bash scripts/xvfb-display.sh start || true
# A test that hangs is stopped by its own time-out; the outer limit is a last guard.
timeout -s KILL 1500 ctest --test-dir build --output-on-failure -j 2
# The Debian package from this build, and a rebuilt one with a higher version, installed and
# upgraded on a fresh Debian 12 folder as an installer would (needs root, as CI has).
if [ "$(id -u)" -eq 0 ]; then
  version="$(build/bin/Orvanta --version | cut -d' ' -f2)"
  bash scripts/package.sh
  bash scripts/package.sh "$version.1"
  tests/install/install-test.sh "orvanta_${version}-1_amd64.deb" "orvanta_${version}.1-1_amd64.deb"
else
  echo "The install test needs root (a chroot and mounts): not run." >&2
fi
