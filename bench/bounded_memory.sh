#!/usr/bin/env bash
# Peak memory and time of kiv_check, kiv_replay and the monitor on large scripts, each figure
# next to the script's size and to a baseline measured in the same run.
#
#   bench/bounded_memory.sh [build folder] [megabytes]      (default: build, 100)
#
# Three shapes of script, at MEGABYTES and at a tenth of it:
#   lines   "*init" then "/on" and "1" repeated, one field a line;
#   noend   "*init" then "/on,1," repeated, no line end at all;
#   field   "*init", "/delay" and one field of digits (a number too large: the failure box).
# Each program runs under /usr/bin/time -v; the monitor is the real one in a window on a
# private Xvfb display (SDL_AUDIODRIVER=dummy), a copy beside each script. A monitor that
# waits at its failure box is measured there (its peak so far) and then ended. Prints peak RSS
# as a ratio to the script's size, time per MB against `cat FILE >/dev/null` and `wc -l FILE`,
# and the time at MEGABYTES over the time at a tenth (10 for linear). Not run by CI: about
# three minutes at 100 MB, and its figures need a quiet machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
megabytes="${2:-100}"

work="$(mktemp -d)"
xvfb=0
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

display=""
for n in $(seq 150 250); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

# make_script SHAPE BYTES FILE
make_script() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
shape, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
head, unit = {"lines": (b"*init\r\n", b"/on\r\n1\r\n"), "noend": (b"*init\r\n", b"/on,1,"),
              "field": (b"*init\r\n/delay\r\n", b"1")}[shape]
count = (size - len(head)) // len(unit)
with open(path, "wb") as f:
    f.write(head)
    block = unit * 65536
    for _ in range(count // 65536): f.write(block)
    f.write(unit * (count % 65536))
PY
}

# seconds and peak KB of a command: "SECONDS KB"
# (The wall time is taken around the run: /usr/bin/time gives it only to 10 ms.)
measure() {
  local log="$work/time.log" start end
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$log" "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -F': ' -v s="$(awk -v a="$end" -v b="$start" 'BEGIN { printf "%.4f", a - b }')" \
    '/Maximum resident/ { kb = $2 } END { print s, kb }' "$log"
}

# The monitor: "SECONDS KB", the seconds empty when it was ended at its box.
measure_monitor() {
  local folder="$1" start pid last=-1 still=0 cpu kb=0 ended=1
  start=$(date +%s.%N)
  DISPLAY="$display" SDL_AUDIODRIVER=dummy "$folder/kiv_moni" >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo "$kb")
    cpu=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
    if [ "$cpu" = "$last" ]; then still=$((still + 1)); else still=0; fi
    last=$cpu
    # Two seconds without a tick of CPU: it waits at its box.
    # (The box runs in a child of the monitor's own; both go.)
    if [ "$still" -ge 20 ]; then
      ended=0
      pkill -KILL -P "$pid" 2>/dev/null || true
      kill -KILL "$pid"
      break
    fi
    sleep 0.1
  done
  wait "$pid" 2>/dev/null || true
  if [ "$ended" = 1 ]; then
    echo "$(awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { printf "%.2f", a - b }') $kb"
  else
    echo "- $kb"
  fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }

printf '%-7s %-6s %-10s %10s %9s %10s %9s %9s\n' shape MB program "peak MB" "x size" "s" "ns/byte" "x cat"
declare -A seconds
for shape in lines noend field; do
  for mb in $((megabytes / 10)) "$megabytes"; do
    folder="$work/$shape-$mb"
    mkdir -p "$folder"
    bytes=$((mb * 1000 * 1000))
    make_script "$shape" "$bytes" "$folder/kiv_sce.txt"
    cp "$build/apps/kiv_moni" "$folder/"
    read -r cat_s _ < <(measure cat "$folder/kiv_sce.txt")
    read -r wc_s _ < <(measure wc -l "$folder/kiv_sce.txt")
    printf '%-7s %-6s %-10s %10s %9s %10s %9s %9s\n' "$shape" "$mb" "cat" "" "" "$cat_s" "" ""
    printf '%-7s %-6s %-10s %10s %9s %10s %9s %9s\n' "$shape" "$mb" "wc -l" "" "" "$wc_s" "" ""
    for program in kiv_check kiv_replay kiv_moni; do
      case $program in
        kiv_check) read -r s kb < <(measure "$build/apps/kiv_check" "$folder") ;;
        kiv_replay) read -r s kb < <(measure "$build/apps/kiv_replay" "$folder" --out "$work/replay") ;;
        kiv_moni) read -r s kb < <(measure_monitor "$folder") ;;
      esac
      seconds[$shape-$mb-$program]=$s
      per_byte=$(awk -v s="$s" -v b="$bytes" 'BEGIN { if (s == "-") print "-"; else printf "%.1f", s * 1e9 / b }')
      printf '%-7s %-6s %-10s %10.1f %9s %10s %9s %9s\n' "$shape" "$mb" "$program" \
        "$(awk -v k="$kb" 'BEGIN { print k / 1000 }')" "$(ratio "$((kb * 1000))" "$bytes")" "$s" \
        "$per_byte" "$(ratio "$s" "$cat_s")"
    done
    rm -rf "$folder" "$work/replay"
  done
done
echo
echo "time at $megabytes MB over the time at $((megabytes / 10)) MB (10 is linear):"
for shape in lines noend field; do
  for program in kiv_check kiv_replay kiv_moni; do
    printf '  %-6s %-10s %s\n' "$shape" "$program" \
      "$(ratio "${seconds[$shape-$megabytes-$program]}" "${seconds[$shape-$((megabytes / 10))-$program]}")"
  done
done
