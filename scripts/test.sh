#!/usr/bin/env bash
# Sets up, builds and runs every test: the headless unit and scenario tests, the end-to-end
# tests of the real window under Xvfb, the headless tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the browser's player with its page's tests in chromium, then the
# Windows build and its tests under wine, and last the releases (scripts/package.sh), unpacked
# and run.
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

# The fuzz targets, built with clang in their own folder and run briefly on their seed
# corpora with a fixed seed (tests/fuzz/CMakeLists.txt), so a known input that starts to fail
# fails here. The build is skipped only where clang is missing, which setup.sh prevents.
if command -v clang++ >/dev/null; then
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIV_FUZZ=ON -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCH=OFF
  cmake --build build-fuzz -j"$jobs" --target fuzz
  ctest --test-dir build-fuzz --output-on-failure -j"$jobs" -L fuzz
  echo "Fuzz targets, each run briefly:"
  cat build-fuzz/tests/fuzz/work/*/summary.txt
else
  echo "test.sh: clang++ is missing, the fuzz targets were not run (bash scripts/setup.sh installs it)"
fi

# The browser's player and kiv_publish, and the published page's tests in chromium.
KIV_JOBS="$jobs" bash scripts/test-web.sh

bash scripts/build-windows.sh
status=0
ctest --test-dir build-windows --output-on-failure -j"$jobs" || status=$?

# The releases, made from the two builds above (brought up to date, nothing built again), then
# unpacked and run as a user gets them: the Debian package with lintian, the Windows zip under
# wine.
bash scripts/package.sh
bash tests/e2e/release_packages.sh dist cmake/wine-run.sh build-windows/wine-prefix \
  build-windows/tests/x_window_grey tests/release/demo_first_screen_top.pgm || status=$?
# The wine server that the tests shared ends with them.
WINEPREFIX="$PWD/build-windows/wine-prefix" wineserver -k 2>/dev/null || true
exit "$status"
