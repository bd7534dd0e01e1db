#!/usr/bin/env bash
# The author's loop in the real kiv_moni.exe under wine on a virtual display:
#   windows_author_loop_e2e.sh kiv_moni.exe wine-run.sh WINE_PREFIX x_window_grey
# Pages whose fills tell where the run stands: F5 after a turned page and an edit of its text
# comes back to that page, drawn anew; F8 prints the journal as --keys; Shift+F5 starts at the
# first page. --at, --switches and --keys start at a label with a switch on after a press, in a
# folder named in Japanese given on the command line; a wrong argument gives its usage on
# standard error and in a box, and Return ends the run with status 2.
set -euo pipefail

exe=$(realpath "$1")
wine_run=$(realpath "$2")
prefix=$(realpath -m "$3")
grey=$(realpath "$4")

. "$(dirname "$0")/wine/display.sh"
. "$(dirname "$0")/wine/monitor_window.sh"
work=$(mktemp -d)
monitor=""
failures=0
title='^Orvane Duvix Monitor$'

finish() {
  [ -n "$monitor" ] && kill "$monitor" 2>/dev/null
  end_display
  rm -rf "$work"
}
trap finish EXIT

start_display

folder="$work/monitor"
mkdir "$folder"
cp "$exe" "$folder/kiv_moni.exe"

# The scenario as an author writes it: Shift-JIS (here ASCII) lines ending in CR LF.
write_script() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

# The grey of the drawing area's top left pixel once the window has settled: the page's fill.
top_grey() {
  settled_grab "$1" || { echo "none"; return; }
  tail -c +16 "$work/$1.pgm" | head -c 1 | od -An -tu1 | tr -d ' '
}

# Waits until the top left pixel is the grey $2, grabbing as $1; prints the grey it saw last.
top_grey_until() {
  local seen=""
  for _ in $(seq 30); do
    seen=$(top_grey "$1")
    [ "$seen" = "$2" ] && break
  done
  echo "$seen"
}


# F5 comes back to the second page, drawn from the edited text; F8 tells "A"; Shift+F5 starts
# at the first page.
script="$folder/kiv_sce.txt"
write_script "$script" '*init' '/fill' '0' '/msg' 'one\n' '//' '/fill' '1' '/msg' 'two\n' '//' \
  '/fill' '2' '/msg' 'three\n' '//' '/fill' '3' '/delay' '600000'
if start_monitor; then
  [ "$(top_grey start)" = 255 ] || fail "the first page is not over white"
  xdotool windowfocus --sync "$window" key z
  [ "$(top_grey_until second 170)" = 170 ] || fail "Z did not turn to the second page"
  write_script "$script" '*init' '/fill' '0' '/msg' 'one\n' '//' '/fill' '1' '/msg' \
    'two, edited at length\n' '//' '/fill' '2' '/msg' 'three\n' '//' '/fill' '3' '/delay' '600000'
  xdotool windowfocus --sync "$window" key F5
  sleep 1
  [ "$(top_grey reloaded)" = 170 ] || fail "after F5 the window is not at the second page"
  cmp -s "$work/second.pgm" "$work/reloaded.pgm" &&
    fail "after F5 the second page does not show its edited text"
  xdotool windowfocus --sync "$window" key F8
  xdotool windowfocus --sync "$window" key shift+F5
  [ "$(top_grey_until restarted 255)" = 255 ] || fail "after Shift+F5 the window is not at the first page"
  close_monitor "the reload"
  # The runner hands on what the program wrote once it has ended.
  LC_ALL=C grep -qF -- '--keys "A"' "$work/wine.log" || fail "F8 did not print --keys \"A\""
fi
rm -f "$script"

# The command line: the folder named in Japanese, *scene with switch 5 on, one press.
story="$folder/物語"
mkdir "$story"
write_script "$story/kiv_sce.txt" '*init' '/fill' '0' '/msg' 'start\n' '//' '/exit' \
  '*scene' '/if' '5' 'lit' 'dark' '*lit' '/fill' '3' '/msg' 'lit\n' '//' \
  '/fill' '2' '/msg' 'after\n' '//' '/exit' '*dark' '/fill' '1' '/delay' '600000'
if start_monitor --at scene --switches 5 --keys A 物語; then
  seen=$(top_grey_until arguments 85)
  [ "$seen" = 85 ] || fail "--at scene --switches 5 --keys A 物語 shows the grey $seen, not *lit's second page (85)"
  close_monitor "the command line"
fi
if start_monitor --at '*scene' 物語; then
  seen=$(top_grey_until no-switch 170)
  [ "$seen" = 170 ] || fail "--at *scene without the switch shows the grey $seen, not *dark (170)"
  close_monitor "--at alone"
fi

# A wrong argument: the usage on standard error and in a box; Return ends it with status 2.
(cd "$folder" && exec "$wine_run" "$prefix" ./kiv_moni.exe --switches 128) >"$work/wine.log" 2>&1 &
monitor=$!
box=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n1) || true
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" key Return
  expect_end 2 "the usage box"
  LC_ALL=C grep -qF 'kiv_moni: --switches: "128" is no switch (the switches are 0 to 127); usage: kiv_moni [--at LABEL]' "$work/wine.log" ||
    fail "no usage line on standard error"
else
  fail "no box for a wrong argument"
fi

if [ "$failures" -ne 0 ]; then
  echo "wine said:" >&2
  cat "$work/wine.log" >&2
  exit 1
fi
echo "kiv_moni.exe under wine: F5 back to the edited page, F8's keys, Shift+F5 from the start," \
  "--at, --switches, --keys and a folder, a wrong argument's usage and box as expected"
