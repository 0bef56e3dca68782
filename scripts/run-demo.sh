#!/usr/bin/env bash
# Builds Orvanta and starts it on a demo site (created on first start, with its embedded
# databases and the demo catalogue of db/demo). "Back" on the PIN pad ends it.
#   bash scripts/run-demo.sh            self-service kiosk in ./demo-site
#   bash scripts/run-demo.sh counter    counter till in ./demo-counter: the set-menu order
#                                       screen, tables, and card payments on the terminal simulator
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mode="${1:-kiosk}"
case "$mode" in
  kiosk)
    site=demo-site
    # A new demo site shows the build-your-own wizard ("3-Step Sandwich" on the department screen).
    settings='3StepEnabled=1\n' ;;
  counter)
    site=demo-counter
    settings='[SetMenu]\nActive=Y\n[Tables]\nScheme=1\nCount=12\n[CardTerminal]\nLibrary=OrvantaCardSimulator.so\n[CardTerminalSimulator]\nScheme=VISA\nDelayMs=1500\n' ;;
  *) echo "usage: $0 [kiosk|counter]" >&2; exit 2 ;;
esac
# The site's files are its owner's and group's only, as the programs themselves make them.
umask 027
mkdir -p "$site"
# The demo sites keep the PINs the README names, the engineer's among them; any other site makes
# its own engineer PIN.
[ -e "$site/Orvanta.dat" ] || printf "[Setup]\nEngineerPin=*7130#\n$settings" > "$site/Orvanta.dat"
# The demo PINs go in on standard input: a command line is readable by every user of the machine.
printf 'Kiosk:1111:1\nSam:2222:2\nMaria:3333:3\n' |
  build/bin/orvanta-site --site "$site" --load db/demo/catalogue.sql --operators -
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Orvanta on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/Orvanta --site "$site"
fi
exec build/bin/Orvanta --site "$site"
