#!/usr/bin/env bash
# Cross-builds the Windows programs on Debian with mingw-w64 and leaves them in build-windows/
# (kiv_moni.exe, txt2kvz.exe, kiv_check.exe, kiv_replay.exe): each one self-contained file, no
# DLL beside it. Their tests run under wine with
#   ctest --test-dir build-windows
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DKIV_BUILD_BENCH=OFF
cmake --build build-windows -j"$(nproc)"
# kiv_publish.exe carries the browser's player in the folder beside it, when it has been built
# (scripts/build-web.sh).
if [ -d build-web/player ]; then
  rm -rf build-windows/player
  cp -r build-web/player build-windows/player
fi
echo "Built in $PWD/build-windows: kiv_moni.exe, txt2kvz.exe, kiv_check.exe, kiv_replay.exe"
