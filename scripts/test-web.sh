#!/usr/bin/env bash
# Builds the browser's player and kiv_publish (scripts/build-web.sh), then runs the system-free
# tests of the browser's build under node (tests/web.cmake) and the page's tests in Debian's
# chromium (tests/web, node's test runner over puppeteer-core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
# The demo, whose music one of the tests plays.
cmake --build build -j"${KIV_JOBS:-$(nproc)}" --target demo
# The system-free tests in the browser's build, under node; then the page in chromium.
ctest --test-dir build-web --output-on-failure
node --test tests/web/player.test.js
