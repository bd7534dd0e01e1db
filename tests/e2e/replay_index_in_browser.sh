#!/usr/bin/env bash
# kiv_replay's index of the demo, opened from the disk in headless Chromium as an author opens
# it: the page loads without an error on its console and shows every picture. Then, with one
# picture taken away, the page says so: the check is one that can fail.
#   replay_index_in_browser.sh path/to/make_demo path/to/kiv_replay
# Exits 77 (skipped) only where chromium is not installed; scripts/setup.sh installs it.
set -euo pipefail

make_demo=$(realpath "$1")
replay=$(realpath "$2")
if ! command -v chromium >/dev/null; then
  echo "chromium is not installed (scripts/setup.sh installs it): skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The page as the browser has it once loaded, its scripts run; the browser's log beside it.
open_page() {
  timeout -k 5 90 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/profile" \
    --enable-logging=stderr --v=0 --virtual-time-budget=5000 --dump-dom "file://$1" \
    >"$work/dom.html" 2>"$work/log.txt" || fail "chromium did not open $1: $(tail -5 "$work/log.txt")"
}

(cd "$work" && "$make_demo" demo >/dev/null)
"$replay" "$work/demo" --explore >"$work/replay.txt" || fail "kiv_replay: $(cat "$work/replay.txt")"
screens=$(find "$work/demo/replay" -name '*_w*.png' | wc -l)
[ "$screens" -eq 22 ] || fail "the demo explored has $screens screens, not 22"

open_page "$work/demo/replay/index.html"
if grep -E 'CONSOLE|Uncaught' "$work/log.txt"; then fail "the page logged errors"; fi
grep -q 'data-pictures="22 shown, 0 missing"' "$work/dom.html" ||
  fail "not every picture was shown: $(grep -o 'data-pictures="[^"]*"' "$work/dom.html")"
grep -q '<code>--keys "A A A Down Down A"</code>' "$work/dom.html" ||
  fail "the page has no ending's keys"

rm "$work/demo/replay/lake_w1_c2.png"
open_page "$work/demo/replay/index.html"
grep -q 'data-pictures="21 shown, 1 missing"' "$work/dom.html" ||
  fail "a missing picture went unnoticed: $(grep -o 'data-pictures="[^"]*"' "$work/dom.html")"
grep -q '1 of the pictures are missing beside index.html' "$work/dom.html" ||
  fail "the page does not say that a picture is missing"

echo "the replay's index opens in chromium with its 22 pictures, and tells one missing"
