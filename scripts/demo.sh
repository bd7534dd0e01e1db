#!/usr/bin/env bash
# Sets up, builds, and plays the bundled demo scenario in the monitor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target demo
exec ./build/demo/kiv_moni
