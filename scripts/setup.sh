#!/usr/bin/env bash
# Installs every Debian package Orvanta needs to build, run and test.
# Runs as root on a fresh Debian 12 machine; harmless to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase
  firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2 firebird3.0-server
  googletest libgtest-dev libgmock-dev
  libssl-dev libcurl4-openssl-dev libsystemd-dev python3-fontforge zbar-tools poppler-utils procps
  # The Debian package and the test that installs it on a fresh Debian 12 folder.
  lintian debootstrap fakeroot systemd-container iproute2 x11-xserver-utils x11-apps x11-utils xdotool imagemagick
  # A private CUPS server with its network backends, for printing through a raw queue.
  cups cups-client
  fonts-dejavu-core xvfb xauth
  # A desktop's usual fonts: the program draws in the fonts it chose (fonts-dejavu-core) whatever
  # else a machine has, and the tests run with these present to prove it.
  fonts-cantarell fonts-liberation2 fonts-freefont-ttf
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run this script as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
