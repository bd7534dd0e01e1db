#!/usr/bin/env bash
# kiv_check's time and peak memory on large valid scenarios, against reading the same file in
# the same run.
#
#   bench/checker_speed.sh [build folder] [another kiv_check]      (default: build)
#
# The scenario at 1, 10 and 50 MB: scene after scene, each a label, a picture, a page, a switch
# set and tested ("/on", "/if" to the next scene either way) and a two-way menu to the next
# scene; one 128 x 88 picture beside it (the demo's title, from the build folder). Each run is
# the median of 3 wall-clock times; the peak is GNU time's maximum resident set. Prints the
# time against `cat FILE >/dev/null` and `wc -l FILE`, nanoseconds a byte, the peak as a
# multiple of the script's size, and the time at 50 MB over the time at 1 MB (50 is linear).
# Given another kiv_check (an earlier build, say), it is measured beside this one. Wall-clock
# times swing with whatever else runs on the machine, so at 10 MB each program's instructions
# are also counted with valgrind's callgrind (slow, but the same in every run) and given a
# byte and against the other program's. Not run by CI: its times need a quiet machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
other="${2:-}"
runs=3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# make_scenario BYTES FOLDER
make_scenario() {
  mkdir -p "$2"
  cp "$build/demo/title.bmp" "$2/"
  python3 - "$1" "$2/kiv_sce.txt" <<'PY'
import sys
size, path = int(sys.argv[1]), sys.argv[2]
def scene(i):
    return ("*scene%d\r\n/pic\r\ntitle\r\n/msg\r\n森の奥へすすむ。\\n\r\n\\c\r\n//\r\n"
            "/on\r\n%d\r\n/if\r\n%d\r\nscene%d\r\nscene%d\r\n"
            "/sel\r\n左へ\r\nscene%d\r\n右へ\r\nscene%d\r\n//\r\n"
            % (i, i % 128, (i + 1) % 128, i + 1, i + 1, i + 1, i + 1)).encode("cp932")
with open(path, "wb") as f:
    f.write(b"*init\r\n")
    written, i, pieces = 7, 0, []
    while written < size:
        piece = scene(i)
        pieces.append(piece)
        written += len(piece)
        i += 1
        if len(pieces) == 4096:
            f.write(b"".join(pieces))
            pieces = []
    pieces.append(b"*scene%d\r\n/exit\r\n" % i)
    f.write(b"".join(pieces))
PY
}

# The median wall-clock seconds of a command's runs.
median_time() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    times+=("$(awk -v a="$end" -v b="$start" 'BEGIN { printf "%.4f", a - b }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p"
}

peak_kb() {
  /usr/bin/time -v -o "$work/time.log" "$@" >/dev/null 2>&1 || true
  awk -F': ' '/Maximum resident/ { print $2 }' "$work/time.log"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

programs=("$build/apps/kiv_check")
[ -n "$other" ] && programs+=("$other")
declare -A took instructions
printf '%-4s %-12s %9s %9s %8s %9s %9s %9s\n' MB program seconds "x cat" "x wc -l" "ns/byte" \
  "peak MB" "x size"
for mb in 1 10 50; do
  folder="$work/scenario-$mb"
  bytes=$((mb * 1000 * 1000))
  make_scenario "$bytes" "$folder"
  script="$folder/kiv_sce.txt"
  "${programs[0]}" "$folder" >/dev/null  # the script and the program in the cache
  cat_s=$(median_time cat "$script")
  wc_s=$(median_time wc -l "$script")
  printf '%-4s %-12s %9s\n' "$mb" cat "$cat_s"
  printf '%-4s %-12s %9s\n' "$mb" "wc -l" "$wc_s"
  for program in "${programs[@]}"; do
    name=$([ "$program" = "${programs[0]}" ] && echo kiv_check || echo other)
    s=$(median_time "$program" "$folder")
    kb=$(peak_kb "$program" "$folder")
    took[$name-$mb]=$s
    printf '%-4s %-12s %9s %9s %8s %9s %9.1f %9s\n' "$mb" "$name" "$s" "$(ratio "$s" "$cat_s")" \
      "$(ratio "$s" "$wc_s")" "$(awk -v s="$s" -v b="$bytes" 'BEGIN { printf "%.1f", s * 1e9 / b }')" \
      "$(awk -v k="$kb" 'BEGIN { print k / 1000 }')" "$(ratio "$((kb * 1000))" "$bytes")"
  done
  if [ "$mb" = 10 ] && command -v valgrind >/dev/null; then
    for program in "${programs[@]}"; do
      name=$([ "$program" = "${programs[0]}" ] && echo kiv_check || echo other)
      valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$folder" \
        >/dev/null 2>"$work/callgrind.log" || true
      instructions[$name]=$(awk '/Collected :/ { print $NF }' "$work/callgrind.log")
    done
  fi
  rm -rf "$folder"
done
if [ ${#instructions[@]} -gt 0 ]; then
  echo
  echo "instructions at 10 MB (callgrind):"
  for program in "${programs[@]}"; do
    name=$([ "$program" = "${programs[0]}" ] && echo kiv_check || echo other)
    n=${instructions[$name]}
    printf '  %-10s %14s  %6s a byte  %s\n' "$name" "$n" \
      "$(awk -v n="$n" 'BEGIN { printf "%.1f", n / 1e7 }')" \
      "$([ -n "${instructions[other]:-}" ] && echo "$(ratio "$n" "${instructions[other]}") x other")"
  done
fi
echo
echo "time at 50 MB over the time at 1 MB (50 is linear):"
for program in "${programs[@]}"; do
  name=$([ "$program" = "${programs[0]}" ] && echo kiv_check || echo other)
  printf '  %-10s %s\n' "$name" "$(ratio "${took[$name-50]}" "${took[$name-1]}")"
done
