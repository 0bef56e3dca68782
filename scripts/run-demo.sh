#!/usr/bin/env bash
# Builds Orvanta and starts it on the demo site in ./demo-site (created on first start, with its
# embedded databases and the demo catalogue of db/demo). Sign on with the engineer PIN *7130#; "Back" on the PIN pad ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p demo-site
build/bin/orvanta-site --site demo-site --load db/demo/catalogue.sql
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Orvanta on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/Orvanta --site demo-site
fi
exec build/bin/Orvanta --site demo-site
