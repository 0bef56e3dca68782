#!/usr/bin/env bash
# Pictures of the main screens at every screen size the till allows, landscape and portrait,
# each taken from an X display of that size (Xvfb on display :95), into
# build/test-artifacts/screens-WIDTHxHEIGHT/. The same run checks that nothing a person must
# touch stands outside the monitor. Needs a build and the private Firebird server
# (scripts/firebird-server.sh start) for the tests that use it.
set -euo pipefail
cd "$(dirname "$0")/.."
display=:95
export ORVANTA_ARTIFACTS="$PWD/build/test-artifacts"
status=0
for size in 800x600 1024x768 1280x1024 1920x1080 1080x1920; do
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "== $size"
  ORVANTA_TEST_DISPLAY="$display" build/bin/test_real_taps --gtest_filter='ScreensOnThisDisplay.*' \
    --gtest_brief=1 || status=1
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
done
echo "Pictures in $ORVANTA_ARTIFACTS/screens-*"
exit $status
