#!/usr/bin/env bash
# Time and peak memory of kiv_replay --explore as the scenario grows: K two-way menus in a row
# (K = 8, 10, 12; 2^K paths, but only 3K + 2 states) and a hub story (a menu the player keeps
# coming back to, rooms that set switches, endings gated by them; bench/replay_stories.py).
# Each figure is next to a baseline taken in the same run: the replay without --explore of the
# same scenario (one path: A at every page, the first row of every menu). The exploration's
# time and memory should grow with its states, not with its paths.
#
#   bench/replay_states.sh [build folder]      (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
replay="$build/apps/kiv_replay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "SECONDS KB STATUS" of a command; its report's last line in $work/report.
measure() {
  local log="$work/time.log" start end status=0
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$log" "$@" >"$work/report" 2>&1 || status=$?
  end=$(date +%s.%N)
  awk -F': ' -v s="$(awk -v a="$end" -v b="$start" 'BEGIN { printf "%.3f", a - b }')" \
    -v st="$status" '/Maximum resident/ { kb = $2 } END { print s, kb, st }' "$log"
}

printf '%-10s %8s %9s %7s %9s %9s  %s\n' scenario states seconds MB "x time" "x memory" \
  "(x: over one path of the same scenario)"
run() {
  local name="$1" folder="$2"
  read -r base_s base_kb _ < <(measure "$replay" "$folder" --out "$work/out")
  read -r s kb status < <(measure "$replay" "$folder" --explore --out "$work/out")
  local states reached
  states=$(grep -o '[0-9]* states)' "$work/report" | grep -o '[0-9]*' || echo '?')
  reached=$(grep -q 'never reached' "$work/report" && echo "labels missed" || echo "every label")
  [ "$status" = 0 ] || reached="$reached, status $status"
  awk -v n="$name" -v st="$states" -v s="$s" -v kb="$kb" -v bs="$base_s" -v bkb="$base_kb" \
    -v r="$reached" 'BEGIN { printf "%-10s %8s %9.3f %7.1f %9.1f %9.1f  %s\n",
      n, st, s, kb / 1024, s / bs, kb / bkb, r }'
}

for k in 8 10 12; do
  python3 "$here/replay_stories.py" menus "$k" "$work/menus$k"
  run "menus $k" "$work/menus$k"
done
for rooms in 4 6; do
  python3 "$here/replay_stories.py" hub "$rooms" "$work/hub$rooms"
  run "hub $rooms" "$work/hub$rooms"
done
