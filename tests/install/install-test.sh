#!/usr/bin/env bash
# Installs the built package on a clean Debian 12 as an installer would, and tries the till:
#   - a Debian 12 folder (debootstrap, kept as a base archive between runs) where
#     `apt-get install ./orvanta_*.deb` installs what the package declares;
#   - the units checked there with systemd-analyze verify;
#   - the kiosk session's own command as the user orvanta, on Xvfb in place of Xorg: the PIN pad
#     on a screenshot, a kiosk PIN and taps that place an order;
#   - the package upgraded to a rebuilt one with a higher version: the order is still there.
# Needs root (chroot, mounts) and Debian's package registry. Its log and screenshots go to
# build/install-test/.
#   tests/install/install-test.sh OLD.deb NEW.deb
set -euo pipefail
old_deb="$(realpath "$1")"
new_deb="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
project="$(cd "$here/../.." && pwd)"
out="$project/build/install-test"
cache="${ORVANTA_INSTALL_TEST_CACHE:-/var/cache/orvanta-test}"
base="$cache/bookworm-minbase.tar"
mirror="${ORVANTA_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
rm -rf "$out"
mkdir -p "$out" "$cache"
log() { echo "[install-test $(date +%T)] $*"; }

if [ ! -s "$base" ]; then
  log "making the Debian 12 base folder (debootstrap, once)"
  rm -rf "$cache/base"
  debootstrap --variant=minbase bookworm "$cache/base" "$mirror" >"$out/debootstrap.log" 2>&1
  tar -C "$cache/base" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$cache/base"
fi

root="$(mktemp -d /tmp/orvanta-install.XXXXXX)"
mounted=()
cleanup() {
  pkill -f "$root/usr/lib/orvanta" 2>/dev/null || true
  chroot "$root" pkill -u orvanta 2>/dev/null || true
  sleep 1
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
for m in proc sys dev dev/pts run tmp; do mkdir -p "$root/$m"; done
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --rbind /dev "$root/dev" && mounted+=("$root/dev")
mount -t tmpfs tmpfs "$root/run" && mounted+=("$root/run")
mount -t tmpfs tmpfs "$root/tmp" && mounted+=("$root/tmp")
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
as_orvanta() {
  chroot "$root" /usr/sbin/runuser -u orvanta -- /usr/bin/env -i PATH=/usr/bin:/bin HOME=/var/lib/orvanta \
    XDG_RUNTIME_DIR=/run/orvanta ORVANTA_SITE=/var/lib/orvanta "$@"
}

log "installing $(basename "$old_deb") with apt-get, as an installer would"
cp "$old_deb" "$new_deb" "$root/tmp/"
in_root apt-get update >"$out/apt.log" 2>&1
in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$old_deb")" >>"$out/apt.log" 2>&1
# The test's own tools: a virtual X server, taps, a screen dump and the database's query tool.
in_root apt-get install -y --no-install-recommends xvfb xdotool x11-apps procps firebird3.0-utils >>"$out/apt.log" 2>&1
in_root orvanta --version | tee "$out/version-old.txt"
grep -q "^Orvanta " "$out/version-old.txt"
in_root getent passwd orvanta >/dev/null
in_root systemd-analyze verify /lib/systemd/system/orvanta-kiosk.service /lib/systemd/system/orvanta-kiosk-failed.service \
  >"$out/systemd-analyze.log" 2>&1 || { cat "$out/systemd-analyze.log"; exit 1; }
log "systemd-analyze verify: $(wc -l <"$out/systemd-analyze.log") lines of remarks"

# What the unit's StateDirectory= and RuntimeDirectory= make at the service's first start; the
# demo catalogue and PINs, so that a kiosk PIN can place an order.
in_root install -d -o orvanta -g orvanta -m 0750 /var/lib/orvanta
in_root install -d -o orvanta -g orvanta -m 0700 /run/orvanta
cp "$project/db/demo/catalogue.sql" "$root/tmp/catalogue.sql"
chmod 0644 "$root/tmp/catalogue.sql"
as_orvanta sh -c 'umask 027; cp /usr/share/orvanta/Orvanta.dat /var/lib/orvanta/Orvanta.dat'
printf 'Kiosk:1111:1\nSam:2222:2\n' | as_orvanta orvanta-site --site /var/lib/orvanta --load /tmp/catalogue.sql --operators - \
  >"$out/site.log" 2>&1

session() {
  as_orvanta ORVANTA_X_SERVER=Xvfb ORVANTA_DISPLAY=:7 /usr/lib/orvanta/orvanta-kiosk-session >>"$out/session.log" 2>&1 &
  session_pid=$!
}
pin_pads() { as_orvanta sh -c 'cat /var/lib/orvanta/logs/Orvanta_*.log 2>/dev/null' | grep -c "At the PIN pad" || true; }
wait_for_pin_pad() {
  local want=$(($1 + 1))
  for _ in $(seq 120); do
    [ "$(pin_pads)" -ge "$want" ] && return 0
    sleep 0.5
  done
  log "no PIN pad (session log follows)"
  cat "$out/session.log"
  return 1
}
tap() { as_orvanta DISPLAY=:7 xdotool mousemove "$1" "$2" click 1; sleep "${3:-1.5}"; }
shot() { as_orvanta DISPLAY=:7 xwd -root -silent >"$out/$1.xwd"; }
orders() {
  as_orvanta sh -c "echo 'select count(*) from TB_TRANSACTIONS where STATUS >= 10 and STATUS < 99;' |
    isql-fb -q -user SYSDBA /var/lib/orvanta/Data/Orvanta.gdb" | awk 'NF == 1 && $1 ~ /^[0-9]+$/ { print $1 }'
}

log "the kiosk session's command, as the user orvanta, on Xvfb"
shown="$(pin_pads)"
session
wait_for_pin_pad "$shown"
sleep 1
shot pin-pad
# The kiosk PIN, then New Order, Sandwiches, Cheese & Pickle, Confirm Order, Take Out, Ok.
for _ in 1 2 3 4; do tap 442 395 0.4; done
tap 459 537 3
tap 512 409
tap 486 209
tap 486 205
tap 907 689
tap 512 240 3
shot ordered
tap 511 486
# The site's embedded database is the program's alone while it runs: counted once it has ended.
kill -TERM "$(as_orvanta pgrep -x Orvanta)"
wait "$session_pid" || true
placed="$(orders)"
log "orders placed at the kiosk: $placed"
[ "$placed" = 1 ]

log "upgrading to $(basename "$new_deb")"
in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$new_deb")" >>"$out/apt.log" 2>&1
in_root orvanta --version | tee "$out/version-new.txt"
[ "$(cat "$out/version-old.txt")" != "$(cat "$out/version-new.txt")" ]
shown="$(pin_pads)"
session
wait_for_pin_pad "$shown"
sleep 1
shot after-upgrade
kill -TERM "$(as_orvanta pgrep -x Orvanta)"
wait "$session_pid" || true
kept="$(orders)"
log "orders after the upgrade: $kept"
[ "$kept" = 1 ]
# The service itself, under a real systemd: PID 1 of a PID and mount namespace over the installed
# folder, Xvfb in place of Xorg and no virtual terminal (a drop-in, as a test would). It starts
# at boot, comes back after kill -9 and after a frozen screen (the watchdog), and stays closed
# when staff close the program.
log "the orvanta-kiosk service under systemd"
dropin="$root/etc/systemd/system/orvanta-kiosk.service.d"
mkdir -p "$dropin"
printf '[Service]\nEnvironment=ORVANTA_X_SERVER=Xvfb ORVANTA_DISPLAY=:7\nPAMName=\nTTYPath=\nStandardInput=null\nStandardOutput=journal\n' \
  >"$dropin/no-screen.conf"
unshare --pid --fork --mount --propagation private sh -c "mount -t proc proc '$root/proc'; \
  mount -t tmpfs tmpfs '$root/run'; mount -t tmpfs tmpfs '$root/tmp'; mount --rbind /sys '$root/sys'; \
  exec chroot '$root' /lib/systemd/systemd --system" >"$out/systemd.log" 2>&1 &
systemd_pid=""
for _ in $(seq 100); do
  systemd_pid="$(pgrep -f '^/lib/systemd/systemd --system$' | while read -r p; do [ "$(readlink "/proc/$p/root")" = "$root" ] && echo "$p"; done | head -1)"
  [ -n "$systemd_pid" ] && break
  sleep 0.2
done
[ -n "$systemd_pid" ]
in_systemd() { nsenter -t "$systemd_pid" -m -p -r -w "$@"; }
stop_systemd() { kill -9 "$systemd_pid" 2>/dev/null || true; }
trap 'stop_systemd; cleanup' EXIT
service_state() { in_systemd systemctl show orvanta-kiosk -p "$1" --value 2>/dev/null; }
pads_now() { in_systemd sh -c 'cat /var/lib/orvanta/logs/Orvanta_*.log 2>/dev/null' | grep -c "At the PIN pad" || true; }
until_pad_after() {
  local before="$1" started
  started="$(date +%s%N)"
  for _ in $(seq 240); do
    if [ "$(pads_now)" -gt "$before" ]; then
      echo "$(( ($(date +%s%N) - started) / 1000000 ))"
      return 0
    fi
    sleep 0.25
  done
  return 1
}
for _ in $(seq 120); do [ "$(service_state ActiveState)" = active ] && break; sleep 0.5; done
[ "$(service_state ActiveState)" = active ]
log "started at boot: $(service_state ActiveState), main process $(service_state MainPID)"
before="$(pads_now)"
for _ in $(seq 60); do [ "$(pads_now)" -ge 1 ] && [ "$(pads_now)" -gt "$((before - 1))" ] && break; sleep 0.5; done
before="$(pads_now)"
in_systemd pkill -9 -x Orvanta
log "PIN pad back $(until_pad_after "$before") ms after kill -9 of Orvanta"
before="$(pads_now)"
in_systemd pkill -STOP -x Orvanta
log "PIN pad back $(until_pad_after "$before") ms after the screen froze (SIGSTOP; the watchdog is 30 s)"
restarts="$(service_state NRestarts)"
log "restarts so far: $restarts"
[ "$restarts" = 2 ]
sleep 2
# "Back" on the PIN pad; the session ends its X server at once, under the tap tool
in_systemd runuser -u orvanta -- env DISPLAY=:7 xdotool mousemove 563 537 click 1 2>/dev/null || true
for _ in $(seq 60); do [ "$(service_state ActiveState)" = inactive ] && break; sleep 0.5; done
log "after \"Back\": $(service_state ActiveState), exit status $(service_state ExecMainStatus)"
[ "$(service_state ActiveState)" = inactive ]
[ "$(service_state ExecMainStatus)" = 10 ]
sleep 5
[ "$(service_state ActiveState)" = inactive ] # not started again
in_systemd journalctl -u orvanta-kiosk --no-pager >"$out/journal.log" 2>&1 || true
grep -q "Orvanta was closed by staff" "$out/journal.log"
log "closed by staff: the service stays $(service_state ActiveState) (exit status 10), and says so"
stop_systemd

if command -v convert >/dev/null; then
  for dump in "$out"/*.xwd; do convert "xwd:$dump" "${dump%.xwd}.png" && rm "$dump"; done
fi
log "passed"
