#!/usr/bin/env bash
# Builds Orvanta and starts it on the demo site in ./demo-site (created on first start, with its
# embedded databases and the demo catalogue of db/demo). "Back" on the PIN pad ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p demo-site
# A new demo site shows the build-your-own wizard ("3-Step Sandwich" on the department screen).
[ -e demo-site/Orvanta.dat ] || printf '[Setup]\n3StepEnabled=1\n' > demo-site/Orvanta.dat
build/bin/orvanta-site --site demo-site --load db/demo/catalogue.sql \
  --operator Kiosk:1111:1 --operator Sam:2222:2 --operator Maria:3333:3
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Orvanta on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/Orvanta --site demo-site
fi
exec build/bin/Orvanta --site demo-site
