#!/usr/bin/env bash
# Configures and builds Orvanta into build/ (installing what the machine lacks first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
