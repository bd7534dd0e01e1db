#!/usr/bin/env bash
# Cross-builds the Windows programs on Debian with mingw-w64 and leaves build-windows/kiv_moni.exe
# and build-windows/txt2kvz.exe: self-contained files, no DLL beside them. Their tests run under
# wine with
#   ctest --test-dir build-windows
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DKIV_BUILD_BENCH=OFF
cmake --build build-windows -j"$(nproc)"
echo "Built $PWD/build-windows/kiv_moni.exe and $PWD/build-windows/txt2kvz.exe"
