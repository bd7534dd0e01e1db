#!/usr/bin/env bash
# The real txt2kvz.exe under wine on a virtual display, from a folder named in Japanese:
#   windows_encoder_e2e.sh path/to/txt2kvz.exe path/to/wine-run.sh WINE_PREFIX
#
# Started from the desktop (`start /wait`, which hands it no standard handles and no console),
# it shows its box titled TXT2KVZ and waits for it to be closed: with a script it ends with
# status 0 and leaves exactly the bytes that handhelds read; without one, the box again, status
# 1, and nothing written. Started with its output captured (as a build tool does), from
# `cmd /c` with its output redirected, or from a console whose standard handles it is not
# given (`start /wait` in a terminal), it shows no box: the same texts go to its standard
# output (success) or error (failure), or to the console, with the same statuses.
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

# Starts the encoder in its folder as from the desktop, finds its box, checks that it waits for
# the box, closes it with Return and gives back the exit status.
run_encoder() {
  (cd "$folder" && exec "$wine_run" "$prefix" start /wait txt2kvz.exe) >"$work/wine.log" 2>&1 &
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

# From a console or a build tool: `command` run in the folder (a shell command line) ends by
# itself, with no box, within 60 s; its status is in `status`, what it printed in
# $work/console.txt.
run_from_console() {
  (cd "$folder" && eval "$1") >"$work/console.txt" 2>&1 &
  encoder=$!
  for _ in $(seq 600); do
    kill -0 "$encoder" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$encoder" 2>/dev/null; then
    fail "$2: still running after 60 s$(xdotool search --onlyvisible --name '^TXT2KVZ$' >/dev/null &&
      echo ', with its box shown')"
    kill "$encoder" 2>/dev/null || true
  fi
  status=0
  wait "$encoder" || status=$?
  encoder=""
}

expect_report() {
  local what=$1 expected_status=$2 file=$3 text=$4
  [ "$status" -eq "$expected_status" ] || fail "$what: the status is $status, not $expected_status"
  tr -d '\r' <"$file" | grep -qF "$text" || fail "$what: no \"$text\" in: $(cat "$file")"
}

succeeded='kiv_sce.txtを暗号化して、'
not_found='kiv_sce.txtが見つかりません。'

# Its output captured, as a build tool runs it: the runner hands it files.
rm -f "$folder/kiv_sce.kvz"
run_from_console '"$wine_run" "$prefix" ./txt2kvz.exe 2>"$work/err.txt"' "captured"
expect_report "captured" 0 "$work/console.txt" "$succeeded"
[ "$(hex_of "$folder/kiv_sce.kvz" 2>/dev/null)" = "$expected" ] || fail "captured: kiv_sce.kvz is not exact"

# From cmd, its output redirected into files of the folder.
run_from_console '"$wine_run" "$prefix" cmd /c "txt2kvz.exe > out.txt 2> err.txt"' "cmd /c"
expect_report "cmd /c" 0 "$folder/out.txt" "$succeeded"
rm -f "$folder/out.txt" "$folder/err.txt"

# From a console that hands it no standard handles: the report reaches the console that
# started it. (wine-run.sh gives the programs it runs no terminal, so wine is called here
# directly, on the prefix it has set up.)
console() {
  LC_ALL=C.UTF-8 WINEPREFIX="$prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    script -qec "$1" /dev/null
}
run_from_console 'console "wine cmd /c start /wait txt2kvz.exe"' "a console"
expect_report "a console" 0 "$work/console.txt" "$succeeded"

# And the failures, on standard error.
mv "$folder/kiv_sce.txt" "$work/kiv_sce.txt"
run_from_console '"$wine_run" "$prefix" ./txt2kvz.exe 2>"$work/err.txt"' "captured, no script"
expect_report "captured, no script" 1 "$work/err.txt" "$not_found"
run_from_console '"$wine_run" "$prefix" cmd /c "txt2kvz.exe 2> err.txt"' "cmd /c, no script"
expect_report "cmd /c, no script" 1 "$folder/err.txt" "$not_found"
rm -f "$folder/err.txt"
run_from_console 'console "wine cmd /c start /wait txt2kvz.exe"' "a console, no script"
expect_report "a console, no script" 1 "$work/console.txt" "$not_found"
[ "$(ls "$folder")" = "$(printf 'kiv_sce.kvz\ntxt2kvz.exe')" ] ||
  fail "without a script the folder holds: $(ls "$folder")"

if [ "$failures" -ne 0 ]; then
  echo "wine said:" >&2
  cat "$work/wine.log" >&2
  exit 1
fi
echo "txt2kvz.exe under wine: both boxes shown and closed from the desktop, the reports on the" \
  "console and in captured output with no box, statuses 1 and 0, kiv_sce.kvz exact"
