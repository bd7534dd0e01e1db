#!/usr/bin/env bash
# Sets up, builds and runs every test: the headless unit and scenario tests, the end-to-end
# tests of the real window under Xvfb, the headless tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows build and its tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON -DKIV_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs" --target kiv_tests
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -L unit

bash scripts/build-windows.sh
status=0
ctest --test-dir build-windows --output-on-failure -j"$jobs" || status=$?
# The wine server that the tests shared ends with them.
WINEPREFIX="$PWD/build-windows/wine-prefix" wineserver -k 2>/dev/null || true
exit "$status"
