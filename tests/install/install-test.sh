#!/usr/bin/env bash
# Installs the built package on a fresh Debian 12 as an installer would and runs the till under
# systemd, with the units exactly as shipped:
#   - a Debian 12 folder (debootstrap, kept as a base archive between runs) where
#     `apt-get install ./orvanta_*.deb` installs the package with its recommended packages;
#   - the units checked with systemd-analyze verify, and their exposure with systemd-analyze
#     security (at most 3.0);
#   - the folder booted with systemd-nspawn: the X server (Xorg, dummy video driver) and Orvanta
#     in their own services, READY and the watchdog counted, one Orvanta after three minutes,
#     the window filling the 1280x1024 monitor, a kiosk order placed with taps, kill -9 and a
#     frozen screen recovered, `systemctl stop` ending Orvanta by SIGTERM;
#   - an upgrade to a rebuilt package with a higher version while the till runs (it comes back
#     on the new version), the new version's start updating an older schema unattended with a
#     backup first; a database of a newer schema refused with both versions named; "Back"
#     closing the till for good;
#   - a server site set up by the README's steps: a second till in a Debian folder of its own,
#     on a network of its own to the first, whose Firebird server keeps the data; a wrong
#     password and a missing database named on the screen and in the journal; both tills at
#     their PIN pads, and an upgrade of the server site's schema from a till, unattended.
# What this test changes on the folder that an installer's machine would not have, and why:
#   - /etc/X11/xorg.conf.d/10-dummy.conf: the container has no monitor or graphics card, so
#     Xorg runs the dummy video driver with a 1280x1024 mode (a machine's own configuration;
#     the units and scripts of the package are not touched);
#   - /etc/hosts: debootstrap leaves none, which every installed Debian has (localhost);
#   - the site's database is put back to schema #13 before the new version starts, as an older
#     package leaves it (script #14 is then pending; it is idempotent, so the schema is whole
#     either way), and set to a schema above the package's before the downgrade check, as a
#     newer package would leave it: both packages here carry the same scripts.
# Needs root (debootstrap, systemd-nspawn, network namespaces). Its log, journals and
# screenshots go to build/install-test/.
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
mkdir -p "$out" "$cache/apt-archives"
log() { echo "[install-test $(date +%T)] $*"; }
fail() {
  log "FAILED: $*"
  exit 1
}

if [ ! -s "$base" ]; then
  log "making the Debian 12 base folder (debootstrap, once)"
  rm -rf "$cache/base"
  debootstrap --variant=minbase bookworm "$cache/base" "$mirror" >"$out/debootstrap.log" 2>&1
  tar -C "$cache/base" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$cache/base"
fi

work="$(mktemp -d /tmp/orvanta-install.XXXXXX)"
till_a="$work/till-a"
till_b="$work/till-b"
boots=()
mounted=()
netns=()
cleanup() {
  for pid in "${boots[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${boots[@]}"; do
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  for ns in "${netns[@]}"; do ip netns delete "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# --- The first till's folder, installed as an installer would -------------------------------
mkdir -p "$till_a"
tar -C "$till_a" -xf "$base"
cp /etc/resolv.conf "$till_a/etc/resolv.conf"
chroot_mount() {
  local root="$1"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --rbind /dev "$root/dev" && mounted+=("$root/dev")
  mount -t tmpfs tmpfs "$root/tmp" && mounted+=("$root/tmp")
  # Downloads kept between runs, as a machine's apt cache keeps them.
  mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
}
chroot_umount() {
  local root="$1" keep=() m
  for m in "${mounted[@]}"; do
    if [[ "$m" == "$root"/* ]]; then umount -l "$m"; else keep+=("$m"); fi
  done
  mounted=("${keep[@]}")
}
in_chroot() { chroot "$till_a" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

chroot_mount "$till_a"
log "installing $(basename "$old_deb") with apt-get and its recommended packages, as an installer would"
cp "$old_deb" "$new_deb" "$till_a/root/"
in_chroot apt-get update >"$out/apt.log" 2>&1
in_chroot apt-get install -y "/root/$(basename "$old_deb")" >>"$out/apt.log" 2>&1 || fail "apt-get install (see apt.log)"
in_chroot dpkg-query -W -f='${Status}' libpam-systemd | grep -q "ok installed" || fail "the recommended libpam-systemd is missing"
# The first step of the README's "Several tills on one database" runs on the booted till, which
# has no network of the world: the packages it installs are fetched now, into a folder of their own.
mkdir -p "$till_a/root/debs/partial"
in_chroot apt-get -o Dir::Cache::Archives=/root/debs install --download-only -y firebird3.0-server \
  >>"$out/apt.log" 2>&1 || fail "fetching firebird3.0-server"
# The test's own tools: the dummy video driver, taps, screen dumps and the database's query tool.
in_chroot apt-get install -y --no-install-recommends xserver-xorg-video-dummy xdotool x11-apps x11-utils procps \
  firebird3.0-utils >>"$out/apt.log" 2>&1 || fail "the test's tools"
in_chroot orvanta --version | tee "$out/version-old.txt"
grep -q "^Orvanta " "$out/version-old.txt"
[ "$(in_chroot stat -c '%U:%G %a' /var/lib/orvanta)" = "orvanta:orvanta 750" ] ||
  fail "the site folder is not made at install: $(in_chroot stat -c '%U:%G %a' /var/lib/orvanta)"
in_chroot orvanta --help >"$out/help.txt" || fail "orvanta --help without a display"
grep -q "^Usage: orvanta" "$out/help.txt"

units=(/lib/systemd/system/orvanta-kiosk.service /lib/systemd/system/orvanta-xserver.service
  /lib/systemd/system/orvanta-kiosk-failed.service)
in_chroot systemd-analyze verify "${units[@]}" >"$out/systemd-analyze.log" 2>&1 ||
  { cat "$out/systemd-analyze.log"; fail "systemd-analyze verify"; }
in_chroot systemd-analyze security --offline=true /lib/systemd/system/orvanta-kiosk.service \
  >"$out/security.log" 2>&1 || true
score="$(sed -n 's/.*Overall exposure level for orvanta-kiosk.service: \([0-9.]*\).*/\1/p' "$out/security.log")"
log "systemd-analyze security orvanta-kiosk.service: $score"
[ -n "$score" ] && awk -v s="$score" 'BEGIN { exit !(s <= 3.0) }' || fail "exposure $score above 3.0"

printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$till_a/etc/hosts"
mkdir -p "$till_a/etc/X11/xorg.conf.d"
cat >"$till_a/etc/X11/xorg.conf.d/10-dummy.conf" <<'EOF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 31.5-82.0
    VertRefresh 50-75
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024"
    EndSubSection
EndSection
EOF

# The demo catalogue and PINs, so that a kiosk PIN can place an order.
cp "$project/db/demo/catalogue.sql" "$till_a/var/tmp/catalogue.sql"
chmod 0644 "$till_a/var/tmp/catalogue.sql"
in_chroot runuser -u orvanta -- sh -c 'umask 027; cp /usr/share/orvanta/Orvanta.dat /var/lib/orvanta/Orvanta.dat'
printf 'Kiosk:1111:1\nSam:2222:2\n' | in_chroot runuser -u orvanta -- orvanta-site --site /var/lib/orvanta \
  --load /var/tmp/catalogue.sql --operators - >"$out/site.log" 2>&1 || { cat "$out/site.log"; fail "orvanta-site --load"; }
chroot_umount "$till_a"
# The second till: the same installation, before either has booted.
cp -a "$till_a" "$till_b"

# --- Booting -----------------------------------------------------------------------------------
# Each till has a network namespace of its own, the two joined by a link of their own.
for ns in orvanta-test-a orvanta-test-b; do
  ip netns delete "$ns" 2>/dev/null || true
  ip netns add "$ns"
  netns+=("$ns")
  ip -n "$ns" link set lo up
done
ip link add orvanta-ta type veth peer name orvanta-tb
ip link set orvanta-ta netns orvanta-test-a
ip link set orvanta-tb netns orvanta-test-b
ip -n orvanta-test-a addr add 10.77.0.1/24 dev orvanta-ta
ip -n orvanta-test-b addr add 10.77.0.2/24 dev orvanta-tb
ip -n orvanta-test-a link set orvanta-ta up
ip -n orvanta-test-b link set orvanta-tb up

declare -A leader
boot() {
  local name="$1" root="$2" pid
  systemd-nspawn -q -b -D "$root" -M "$name" --register=no --keep-unit \
    --network-namespace-path="/run/netns/orvanta-test-${name#till-}" >"$out/$name-console.log" 2>&1 &
  pid=$!
  boots+=("$pid")
  for _ in $(seq 150); do
    leader[$name]="$(pgrep -P "$pid" | head -1 || true)"
    [ -n "${leader[$name]}" ] && in_box "$name" systemctl is-system-running --wait >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  [ -n "${leader[$name]}" ] || fail "$name did not boot"
}
in_box() {
  local name="$1"
  shift
  nsenter -t "${leader[$name]}" -a -- /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
state() { in_box "$1" systemctl show "${3:-orvanta-kiosk}" -P "$2"; }
journal() { in_box "$1" journalctl -b --no-pager -o cat "${@:2}"; }
as_orvanta() {
  local name="$1"
  shift
  in_box "$name" runuser -u orvanta -- env DISPLAY=:0 XAUTHORITY=/run/orvanta-xserver/Xauthority "$@"
}
pin_pads() { in_box "$1" sh -c 'cat /var/lib/orvanta/logs/Orvanta_*.log 2>/dev/null' | grep -c "At the PIN pad" || true; }
until_pin_pad() {
  local name="$1" before="$2"
  for _ in $(seq 360); do
    [ "$(pin_pads "$name")" -gt "$before" ] && return 0
    sleep 0.25
  done
  journal "$name" -u orvanta-kiosk -u orvanta-xserver >"$out/$name-journal.log" 2>&1 || true
  fail "$name: no PIN pad (journal in $name-journal.log)"
}
until_state() { # $4: the unit, orvanta-kiosk when not given
  local name="$1" property="$2" want="$3" unit="${4:-orvanta-kiosk}"
  for _ in $(seq 240); do
    [ "$(state "$name" "$property" "$unit")" = "$want" ] && return 0
    sleep 0.25
  done
  fail "$name: $unit $property is $(state "$name" "$property" "$unit"), not $want"
}
# until the kiosk's journal on till $1 has the line $2 (since $3; journald may lag behind)
until_journal() {
  for _ in $(seq 120); do
    journal "$1" -u orvanta-kiosk --since "$3" | grep -qF "$2" && return 0
    sleep 0.5
  done
  return 1
}
tap() { as_orvanta "$1" xdotool mousemove "$2" "$3" click 1; sleep "${4:-1.5}"; }
shot() {
  as_orvanta "$1" xwd -root -silent >"$out/$2.xwd"
  convert "xwd:$out/$2.xwd" "$out/$2.png" 2>/dev/null && rm -f "$out/$2.xwd" || true
}
sql() {
  local name="$1" database="$2" statement="$3"
  in_box "$name" runuser -u orvanta -- sh -c "echo \"$statement\" | isql-fb -q -user SYSDBA $database" |
    awk 'NF == 1 && $1 ~ /^-?[0-9]+$/ { print $1 }'
}
main_db=/var/lib/orvanta/Data/Orvanta.gdb
admin_db=/var/lib/orvanta/Data/OVAdmin.gdb
orvanta_pids() { in_box "$1" pgrep -u orvanta -x Orvanta || true; }

# --- One till with its own database, under systemd ------------------------------------------
log "booting the first till (systemd-nspawn), the units as shipped"
boot till-a "$till_a"
until_state till-a ActiveState active
started_at="$(date +%s)"
until_pin_pad till-a 0
log "orvanta-kiosk: $(state till-a ActiveState)/$(state till-a SubState), main process $(state till-a MainPID)," \
  "orvanta-xserver: $(state till-a ActiveState orvanta-xserver)/$(state till-a SubState orvanta-xserver)"
[ "$(state till-a SubState)" = running ] || fail "the service is not running"
[ "$(state till-a MainPID)" = "$(orvanta_pids till-a)" ] || fail "Orvanta is not the service's main process"
# The main window among Orvanta's top-level windows (the PIN pad is one of its own).
as_orvanta till-a xwininfo -root -children >"$out/windows.txt"
grep -q '"Orvanta": ("Orvanta" "Orvanta")  1280x1024+0+0 ' "$out/windows.txt" ||
  fail "no window fills the 1280x1024 monitor (windows.txt)"
log "Orvanta's main window fills the 1280x1024 monitor"
sleep 1
shot till-a pin-pad
# Taps on the 1280x1024 screen: the PIN pad's keys, then the ordering screens.
# The PIN pad's keys: columns 7 4 1 *, 8 5 2 0, 9 6 3 #; Ok below.
tap_pin() {
  local name="$1" pin="$2" i key x y
  sleep 2 # the pad drawn after its log line
  for ((i = 0; i < ${#pin}; i++)); do
    key="${pin:i:1}"
    case "$key" in 7 | 4 | 1 | '*') x=570 ;; 8 | 5 | 2 | 0) x=638 ;; *) x=706 ;; esac
    case "$key" in 7 | 8 | 9) y=387 ;; 4 | 5 | 6) y=455 ;; 1 | 2 | 3) y=522 ;; *) y=590 ;; esac
    tap "$name" "$x" "$y" 0.4
  done
  tap "$name" 587 664 3
}
pin() { tap_pin "$1" 1111; } # the demo catalogue's kiosk
back_key() { as_orvanta "$1" xdotool mousemove 690 664 click 1 || true; }
order_sandwich() { # $2: the sandwich's column (Cheese & Pickle 468, BLT 177)
  tap "$1" 640 537     # New Order
  tap "$1" 468 209     # Sandwiches
  tap "$1" "$2" 206 2  # the sandwich
}
confirm_take_out() {
  tap "$1" 1163 945    # Confirm Order
  tap "$1" 640 368 3   # Take Out
  shot "$1" "$2"
  tap "$1" 640 614     # Ok
}
orders() { sql "$1" "$main_db" "select count(*) from TB_TRANSACTIONS where STATUS >= ${2:-0};"; }

# The engineer PIN the README names is no PIN of an installed till's site: it has its own.
[ "$(in_box till-a stat -c '%U %a' /var/lib/orvanta/EngineerPin)" = "orvanta 600" ] ||
  fail "the site's engineer PIN is not kept for its user alone"
tap_pin till-a '*7130#'
shot till-a documented-engineer-pin
log "the documented engineer PIN typed on the PIN pad (refused: counted at the stop below)"
log "a kiosk order placed with taps"
pin till-a
order_sandwich till-a 468
confirm_take_out till-a ordered

# Ready and the watchdog are counted for the service: three minutes on, no restart and one Orvanta.
sleep $((started_at + 180 - $(date +%s)))
log "after three minutes: $(state till-a ActiveState)/$(state till-a SubState)," \
  "restarts $(state till-a NRestarts), Orvanta processes: $(orvanta_pids till-a | wc -l)"
[ "$(state till-a NRestarts)" = 0 ] || fail "the service restarted"
[ "$(orvanta_pids till-a | wc -l)" = 1 ] || fail "not one Orvanta"

before="$(pin_pads till-a)"
in_box till-a kill -KILL "$(state till-a MainPID)"
until_pin_pad till-a "$before"
log "back at the PIN pad after kill -9 of Orvanta"
before="$(pin_pads till-a)"
frozen_at="$(date +%s)"
in_box till-a kill -STOP "$(state till-a MainPID)"
until_pin_pad till-a "$before"
log "back at the PIN pad $(($(date +%s) - frozen_at)) s after the screen froze (SIGSTOP; the watchdog is 30 s)"
[ "$(state till-a NRestarts)" = 2 ] || fail "restarts: $(state till-a NRestarts), not 2"

# A second order left on the screen when the service is stopped: Orvanta ends as it does on any
# request to end, by SIGTERM, within the stop's time-out.
pin till-a
order_sandwich till-a 177
shot till-a order-on-screen
stop_from="$(date '+%Y-%m-%d %H:%M:%S')"
site_log() { in_box "$1" sh -c 'cat /var/lib/orvanta/logs/Orvanta_*.log'; }
ends_before="$(site_log till-a | grep -c "Asked to end (signal 15)" || true)"
in_box till-a systemctl stop orvanta-kiosk
journal till-a --since "$stop_from" >"$out/till-a-stop.log"
[ "$(site_log till-a | grep -c "Asked to end (signal 15)")" -gt "$ends_before" ] || fail "no clean end on SIGTERM"
! grep -q "SIGKILL" "$out/till-a-stop.log" || fail "the stop killed with SIGKILL (till-a-stop.log)"
until_state till-a ActiveState inactive orvanta-xserver # not needed any more, it ends too
log "stopped by SIGTERM: \"Asked to end (signal 15)\", no SIGKILL; orders kept: $(orders till-a 10) placed," \
  "$(orders till-a) in all"
[ "$(orders till-a 10)" = 1 ] || fail "the placed order is not kept"
[ "$(sql till-a "$main_db" "select count(*) from TB_JOURNAL where DESCRIPTION = 'Wrong PIN entered';")" = 1 ] ||
  fail "the documented engineer PIN was not refused"
[ "$(orders till-a)" = 2 ] || fail "the order on the screen is not kept"

# --- An upgrade restarts the till; the new version updates an older schema unattended --------
before="$(pin_pads till-a)"
in_box till-a systemctl start orvanta-kiosk
until_pin_pad till-a "$before"
before="$(pin_pads till-a)"
log "upgrading to $(basename "$new_deb") with apt-get while the till runs"
in_box till-a apt-get install -y "/root/$(basename "$new_deb")" >>"$out/apt.log" 2>&1 || fail "the upgrade (see apt.log)"
until_pin_pad till-a "$before"
in_box till-a orvanta --version | tee "$out/version-new.txt"
[ "$(cat "$out/version-old.txt")" != "$(cat "$out/version-new.txt")" ] || fail "the version did not change"
log "the upgrade restarted the till: back at its PIN pad with $(cat "$out/version-new.txt")"
in_box till-a systemctl stop orvanta-kiosk
# The database as an older package leaves it (both packages here carry the same scripts): at
# schema #13, its admin database without script #14. The new version's start meets it as the
# restart at an upgrade from that package would.
in_box till-a runuser -u orvanta -- sh -c "echo 'update TB_SETUP set DB_VERSION = 13; commit;' | isql-fb -q -user SYSDBA $main_db"
in_box till-a runuser -u orvanta -- sh -c "echo 'delete from TB_SQLUPDATES where DB_VERSION = 14; commit;' | isql-fb -q -user SYSDBA $admin_db"
before="$(pin_pads till-a)"
upgrade_from="$(date '+%Y-%m-%d %H:%M:%S')"
in_box till-a systemctl start orvanta-kiosk
until_pin_pad till-a "$before"
until_journal till-a "Updated the database from schema #13 to #14 (backup: /var/lib/orvanta/Data/Backup/" "$upgrade_from" ||
  true
journal till-a -u orvanta-kiosk --since "$upgrade_from" >"$out/till-a-upgrade.log"
grep -q "Updated the database from schema #13 to #14" "$out/till-a-upgrade.log" ||
  fail "no unattended update in the journal (till-a-upgrade.log)"
backup="$(sed -n 's/.*(backup: \(.*\.gbk\)).*/\1/p' "$out/till-a-upgrade.log" | tail -1)"
[ "$(in_box till-a stat -c '%U %a' "$backup")" = "orvanta 640" ] || fail "the backup $backup is not the site's alone"
shot till-a after-upgrade
in_box till-a systemctl stop orvanta-kiosk
[ "$(sql till-a "$main_db" 'select DB_VERSION from TB_SETUP;')" = 14 ] || fail "the schema is not #14"
log "the new version updated the schema at its start, unattended: #14, backup $backup (0640);" \
  "orders placed: $(orders till-a 10)"

# --- A database of a newer schema is refused, and the service does not loop -----------------
in_box till-a runuser -u orvanta -- sh -c "echo 'update TB_SETUP set DB_VERSION = 15; commit;' | isql-fb -q -user SYSDBA $main_db"
refused_from="$(date '+%Y-%m-%d %H:%M:%S')"
in_box till-a systemctl start orvanta-kiosk
until_journal till-a "is at schema #15" "$refused_from" || fail "no refusal in the journal"
sleep 1
shot till-a newer-database
# The message's Ok, as staff would tap it: the X server ends with the program under the tap.
as_orvanta till-a xdotool mousemove 971 614 click 1 2>/dev/null || true
until_state till-a ActiveState failed
restarts="$(state till-a NRestarts)"
sleep 8
journal till-a -u orvanta-kiosk --since "$refused_from" >"$out/till-a-newer.log"
[ "$(state till-a ExecMainStatus)" = 11 ] || fail "exit status $(state till-a ExecMainStatus), not 11"
[ "$(state till-a NRestarts)" = "$restarts" ] && [ "$(state till-a ActiveState)" = failed ] || fail "the refused start loops"
grep -q "knows the database up to schema #14, but the database $main_db is at schema #15" "$out/till-a-newer.log" ||
  fail "the versions are not named (till-a-newer.log)"
grep -q "Orvanta did not start: the database is of a newer version" "$out/till-a-newer.log" || fail "no closing word"
! journal till-a -u orvanta-kiosk-failed --since "$refused_from" | grep -q "five failures" ||
  fail "a refused start is told as five failures"
log "a database at schema #15 refused: exit status 11, failed, no restart, both versions named"
in_box till-a runuser -u orvanta -- sh -c "echo 'update TB_SETUP set DB_VERSION = 14; commit;' | isql-fb -q -user SYSDBA $main_db"
in_box till-a systemctl reset-failed orvanta-kiosk
before="$(pin_pads till-a)"
in_box till-a systemctl start orvanta-kiosk
until_pin_pad till-a "$before"

# --- "Back" closes the till for good ----------------------------------------------------------
sleep 2
closed_from="$(date '+%Y-%m-%d %H:%M:%S')"
back_key till-a
until_state till-a ActiveState inactive
sleep 5
[ "$(state till-a ActiveState)" = inactive ] || fail "started again after Back"
[ "$(state till-a ExecMainStatus)" = 10 ] || fail "exit status $(state till-a ExecMainStatus), not 10"
until_journal till-a "Orvanta was closed by staff" "$closed_from" || fail "not told"
log "after \"Back\": inactive, exit status 10, and the journal says so"

# --- Several tills on one database, by the README's steps -----------------------------------
# The first till is also the machine that keeps the data (10.77.0.1); the second (10.77.0.2)
# reaches it over the link between their network namespaces.
log "a server site: the README's steps on the first till, a second till on the link"
# Step 1, on the machine that keeps the data (the packages fetched before the boot: no network).
in_box till-a apt-get -o Dir::Cache::Archives=/root/debs install -y firebird3.0-server >>"$out/apt.log" 2>&1 ||
  fail "apt-get install firebird3.0-server"
password="$(in_box till-a sed -n 's/^ISC_PASSWORD=//p' /etc/firebird/3.0/SYSDBA.password | tr -d '"')"
[ -n "$password" ] || fail "no SYSDBA password in /etc/firebird/3.0/SYSDBA.password"
in_box till-a install -d -o firebird -g firebird -m 0770 /srv/orvanta
settings() { # $1 till, $2 server, $3 password: step 2's settings file, written as the user orvanta
  in_box "$1" runuser -u orvanta -- sh -c "umask 027; printf '[Setup]\nRemoteDataFolder=%s:/srv/orvanta/\n[Database]\nPassword=%s\n' '$2' '$3' >/var/lib/orvanta/Orvanta.dat"
}
server_sql() {
  in_box till-a sh -c "echo \"$2\" | isql-fb -q -user SYSDBA -password '$password' localhost:/srv/orvanta/$1" |
    awk 'NF == 1 && $1 ~ /^-?[0-9]+$/ { print $1 }'
}
boot till-b "$till_b"
until_pin_pad till-b 0
# until the journal of a till says $2 (since $3), with a screenshot named $4
until_said() {
  if until_journal "$1" "$2" "$3"; then
    sleep 1
    shot "$1" "$4"
    return 0
  fi
  journal "$1" -u orvanta-kiosk --since "$3" >"$out/$1-$4.log"
  fail "$1 did not say: $2 (see $1-$4.log)"
}
restart_with() { # $1 till, $2 server, $3 password
  settings "$1" "$2" "$3"
  in_box "$1" systemctl restart orvanta-kiosk
}
# Debian's server listens on localhost only: a till elsewhere waits until RemoteBindAddress is set.
from="$(date '+%Y-%m-%d %H:%M:%S')"
restart_with till-b 10.77.0.1 "$password"
until_said till-b "Waiting for the database server at 10.77.0.1" "$from" server-localhost-only
in_box till-a sed -i 's/^RemoteBindAddress = localhost$/RemoteBindAddress =/' /etc/firebird/3.0/firebird.conf
in_box till-a systemctl restart firebird3.0
# A wrong password, then no database yet: each named on the screen and in the journal.
from="$(date '+%Y-%m-%d %H:%M:%S')"
restart_with till-b 10.77.0.1 not-the-password
until_said till-b "The database server at 10.77.0.1 refused the user SYSDBA: wrong password" "$from" wrong-password
from="$(date '+%Y-%m-%d %H:%M:%S')"
restart_with till-b 10.77.0.1 "$password"
until_said till-b "There is no database at /srv/orvanta/Orvanta.gdb on 10.77.0.1" "$from" no-database
# Step 2 on the first till, then step 3 once: the second goes on to its PIN pad by itself.
settings till-a localhost "$password"
before_b="$(pin_pads till-b)"
in_box till-a runuser -u orvanta -- orvanta-site --site /var/lib/orvanta --create >"$out/create.log" 2>&1 ||
  { cat "$out/create.log"; fail "orvanta-site --create"; }
until_pin_pad till-b "$before_b"
before_a="$(pin_pads till-a)"
in_box till-a systemctl start orvanta-kiosk
until_pin_pad till-a "$before_a"
log "both tills at their PIN pads on the server's database"
# An order at the second till is in the server's database. The new site has no catalogue: the
# demo catalogue and PINs go in from the first till.
printf 'Kiosk:1111:1\n' | in_box till-a runuser -u orvanta -- orvanta-site --site /var/lib/orvanta \
  --load /var/tmp/catalogue.sql --operators - >>"$out/site.log" 2>&1 || fail "loading the server site's catalogue"
pin till-b
order_sandwich till-b 468
confirm_take_out till-b ordered-on-server
[ "$(server_sql Orvanta.gdb 'select count(*) from TB_TRANSACTIONS where STATUS >= 10;')" = 1 ] ||
  fail "the second till's order is not in the server's database"

# The second till, upgraded, updates the server site's older schema at its start, unattended,
# with the backup on that till; the first comes back to its PIN pad on the updated schema.
in_box till-a systemctl stop orvanta-kiosk
in_box till-b systemctl stop orvanta-kiosk
in_box till-b apt-get install -y "/root/$(basename "$new_deb")" >>"$out/apt.log" 2>&1 || fail "upgrading the second till"
server_sql Orvanta.gdb 'update TB_SETUP set DB_VERSION = 13; commit;' >/dev/null
server_sql OVAdmin.gdb 'delete from TB_SQLUPDATES where DB_VERSION = 14; commit;' >/dev/null
before_b="$(pin_pads till-b)"
from="$(date '+%Y-%m-%d %H:%M:%S')"
in_box till-b systemctl start orvanta-kiosk
until_pin_pad till-b "$before_b"
until_journal till-b "Updated the database from schema #13 to #14 (backup: /var/lib/orvanta/Data/Backup/" "$from" || true
journal till-b -u orvanta-kiosk --since "$from" >"$out/till-b-upgrade.log"
grep -q "Updated the database from schema #13 to #14" "$out/till-b-upgrade.log" ||
  fail "the server site was not updated (till-b-upgrade.log)"
backup="$(sed -n 's/.*(backup: \(.*\.gbk\)).*/\1/p' "$out/till-b-upgrade.log" | tail -1)"
[ "$(in_box till-b stat -c '%U %a' "$backup")" = "orvanta 640" ] || fail "the backup $backup is not the site's alone"
[ "$(server_sql Orvanta.gdb 'select DB_VERSION from TB_SETUP;')" = 14 ] || fail "the server's schema is not #14"
before_a="$(pin_pads till-a)"
in_box till-a systemctl start orvanta-kiosk
until_pin_pad till-a "$before_a"
shot till-a server-site-after-upgrade
log "the server site updated by the second till's new version: schema #14, backup $backup (0640);" \
  "the first till back at its PIN pad"
for till in till-a till-b; do journal "$till" >"$out/$till-journal.log" 2>&1 || true; done
log "all passed"
