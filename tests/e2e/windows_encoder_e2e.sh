#!/usr/bin/env bash
# The real txt2kvz.exe under wine on a virtual display, from a folder named in Japanese:
#   windows_encoder_e2e.sh path/to/txt2kvz.exe path/to/wine-run.sh WINE_PREFIX
#
# With a script it shows its box titled TXT2KVZ, waits for it to be closed, ends with status 0
# and leaves exactly the bytes that handhelds read; without one, the box again, status 1, and
# nothing written.
set -euo pipefail

exe=$(realpath "$1")
wine_run=$(realpath "$2")
prefix=$(realpath -m "$3")

. "$(dirname "$0")/wine/display.sh"
work=$(mktemp -d)
encoder=""
failures=0

finish() {
  [ -n "$encoder" ] && kill "$encoder" 2>/dev/null
  end_display
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

start_display

folder="$work/音楽"
mkdir "$folder"
cp "$exe" "$folder/txt2kvz.exe"

# Starts the encoder in its folder, finds its box, checks that it waits for the box, closes it
# with Return and gives back the exit status.
run_encoder() {
  (cd "$folder" && exec "$wine_run" "$prefix" ./txt2kvz.exe) >"$work/wine.log" 2>&1 &
  encoder=$!
  local box
  # Only a mapped box takes the focus: one found the moment it is made, before it is shown,
  # refuses it, and the Return would go nowhere.
  if ! box=$(timeout 60 xdotool search --sync --onlyvisible --name '^TXT2KVZ$' | head -n1) ||
    [ -z "$box" ]; then
    fail "no box titled TXT2KVZ"
    kill "$encoder" 2>/dev/null
    wait "$encoder" 2>/dev/null || true
    encoder=""
    return 99
  fi
  kill -0 "$encoder" 2>/dev/null || fail "txt2kvz.exe ended before its box was closed"
  xdotool windowfocus --sync "$box" key Return
  local status=0
  for _ in $(seq 200); do
    kill -0 "$encoder" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$encoder" 2>/dev/null; then
    fail "txt2kvz.exe still runs 20 s after Return"
    kill "$encoder"
  fi
  wait "$encoder" || status=$?
  encoder=""
  return "$status"
}

hex_of() {
  od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

# Without a script: the not-found box, status 1, nothing written.
status=0
run_encoder || status=$?
[ "$status" -eq 1 ] || fail "without a script the status is $status, not 1"
[ "$(ls "$folder")" = "txt2kvz.exe" ] || fail "without a script the folder holds: $(ls "$folder")"

# The script of tests/unit/kvz_file_bytes_test.cpp and the file that handhelds read of it.
printf '%b' '*init\r\n/fill\r\n1\r\n/msg\r\n' \
  '\x82\xE6\x82\xA4\x82\xB1\x82\xBB\x81\x41\x95\x5C\x8E\xA6\x83\x65\x83\x58\x83\x67\x81\x42' \
  '\\n\r\nABC \xB6\xC0\xB6\xC5 123\r\n//\r\n/exit\r\n' >"$folder/kiv_sce.txt"
expected="e3 7b 35 09 1b 09 85 99 b1 cf dd d3 a6 d8 ea da fb 0b 23 7a 51 4a 35 49 cc bf e6 cb"
expected+=" f8 34 12 20 27 f0 29 9b 5c 7b 6b 96 7d 51 97 78 ab 77 1c 25 5b 6b 2d 35 c1 ad 2e 63"
expected+=" 18 7c e4 fe e8 d6 fd f1 29 3e 11 2d 1d 58 30 3a 2a 64 7e"
[ "$(stat -c %s "$folder/kiv_sce.txt")" -eq 74 ] || fail "the script is not the 74-byte fixture"

status=0
run_encoder || status=$?
[ "$status" -eq 0 ] || fail "with a script the status is $status, not 0"
if [ -f "$folder/kiv_sce.kvz" ]; then
  actual=$(hex_of "$folder/kiv_sce.kvz")
  [ "$actual" = "$expected" ] || fail "kiv_sce.kvz holds: $actual"
else
  fail "no kiv_sce.kvz"
fi
[ ! -e "$folder/kiv_sce.kvz.tmp" ] || fail "kiv_sce.kvz.tmp is left"

if [ "$failures" -ne 0 ]; then
  echo "wine said:" >&2
  cat "$work/wine.log" >&2
  exit 1
fi
echo "txt2kvz.exe under wine: both boxes shown and closed, statuses 1 and 0, kiv_sce.kvz exact"
