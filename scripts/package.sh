#!/usr/bin/env bash
# Builds the Debian package orvanta_VERSION_amd64.deb in the project folder from the build the
# tests use (build/, made first when missing), and checks it with lintian.
#   scripts/package.sh [VERSION]   VERSION, when given, replaces the project's own for this
#                                  package (a test's "newer" package); the build goes back after.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || bash scripts/build.sh
version="${1:-}"
if [ -n "$version" ]; then
  cmake -S . -B build -DORVANTA_VERSION="$version" >/dev/null
  trap 'cmake -S . -B build -UORVANTA_VERSION >/dev/null && cmake --build build >/dev/null' EXIT
fi
cmake --build build
rm -rf build/package
(cd build && cpack -G DEB -B "$PWD/package" >/dev/null)
deb="$(ls build/package/orvanta_*_amd64.deb)"
mv -f "$deb" .
deb="$(basename "$deb")"
echo "Built $deb"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
