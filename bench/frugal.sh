#!/usr/bin/env bash
# How frugal the monitor is while it waits and how quickly it starts, each figure next to a
# baseline measured in the same run: the real window on a private Xvfb display, medians of RUNS
# runs (default 5).
#
#   bench/frugal.sh [build folder] [runs]        (default: build, 5)
#
# Rows:
#   - CPU (all threads, from /proc/PID/task/*/schedstat) and wake-ups a second (the main
#     thread's voluntary context switches) while the monitor waits on the error screen, at a
#     page, in a menu and in "/delay", against bench/idle_window blocked in SDL_WaitEvent;
#   - CPU while the demo's music plays and the monitor waits at a page, against idle_window
#     playing the same file through the same synthesizer;
#   - exec to first frame, with an audio device, against a bare SDL window (idle_window);
#   - peak memory at a page before any music and with music, against the bare window;
#   - the first music's start (a fresh synthesizer loading its soundfont);
#   - a jump to the last label of a 10 MB script against memchr over it, and opening a 50 MB
#     script against reading it in one call (build/bench/script_reader_bench);
#   - txt2kvz on a 1 MB and a 50 MB script against cp (bench/encode_vs_cp.sh, best of 7), and
#     the same with its flushes to the disk made no-ops, to tell what they cost.
# Sound goes to SDL's disk audio driver, written to /dev/null in real time: an audio device
# that needs no sound card. Takes about four minutes; run it on a quiet machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-5}"
settle=1.5 # seconds from start until the wait has begun
window=4   # seconds each wait is watched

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
export DISPLAY="$display"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# A scenario folder with a copy of the monitor and the script given in lines (CR LF).
make_folder() {
  local folder="$work/$1"
  shift
  mkdir -p "$folder"
  cp "$build/apps/kiv_moni" "$folder/"
  : >"$folder/kiv_sce.txt"
  for line in "$@"; do printf '%s\r\n' "$line" >>"$folder/kiv_sce.txt"; done
  echo "$folder"
}

# Runs a command (in folder $1) and prints "cpu% wakeups/s peak-kB" over the watched window.
watch_once() {
  local folder="$1"
  shift
  (cd "$folder" && exec "$@" >/dev/null 2>&1) &
  local pid=$!
  sleep "$settle"
  local c0 w0 c1 w1 peak
  c0=$(cpu_ns $pid)
  w0=$(wakeups $pid)
  sleep "$window"
  c1=$(cpu_ns $pid)
  w1=$(wakeups $pid)
  peak=$(peak_kb $pid)
  stop $pid
  awk -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v s="$window" -v p="$peak" \
    'BEGIN { printf "%.4f %.1f %d\n", 100 * c / 1e9 / s, w / s, p }'
}

# Medians over the runs of watch_once: "cpu% wakeups/s peak-kB".
watch() {
  local out="$work/watch.txt"
  : >"$out"
  for _ in $(seq "$runs"); do watch_once "$@" >>"$out"; done
  echo "$(cut -d' ' -f1 "$out" | median) $(cut -d' ' -f2 "$out" | median) $(cut -d' ' -f3 "$out" | median)"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f x", a / b; else printf "n/a (baseline 0)" }'; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

"$build/examples/make_demo" "$work/demo" >/dev/null
theme="$work/demo/theme.mid"

error_screen=$(make_folder error) # an empty script ends on the error screen
page=$(make_folder page "*init" "/msg" 'one\n' "two" "//" "/exit")
menu=$(make_folder menu "*x" "/exit" "*init" "/sel" "north" "x" "south" "x" "//" "x")
delay=$(make_folder delay "*init" "/delay" "600000")
music=$(make_folder music "*init" "/bgm" "theme" "/msg" 'one\n' "two" "//" "/exit")
cp "$theme" "$music/"

echo "frugal.sh: $runs runs each, medians; display $display; $(nproc) cores"
echo
row "figure" "kiv_moni" "baseline" "ratio" "goal"
row "---" "---" "---" "---" "---"

read -r base_cpu base_wake base_kb < <(watch "$work" "$build/bench/idle_window")
for state in error_screen page menu delay; do
  read -r cpu wake _ < <(watch "${!state}" ./kiv_moni)
  row "CPU waiting: $state" "${cpu} %" "${base_cpu} %" "$(ratio "$cpu" "$base_cpu")" "<= 0.3 %"
  row "wake-ups waiting: $state" "${wake}/s" "${base_wake}/s" "$(ratio "$wake" "$base_wake")" \
    "<= 30/s"
done

read -r music_base_cpu _ music_base_kb < <(watch "$work" "$build/bench/idle_window" --music "$theme")
read -r music_cpu _ music_kb < <(watch "$music" ./kiv_moni)
row "CPU with music, waiting at a page" "${music_cpu} %" "${music_base_cpu} %" \
  "$(ratio "$music_cpu" "$music_base_cpu")" "<= 1.2 x"

read -r _ _ page_kb < <(watch "$page" ./kiv_moni)
row "peak memory, no music yet" "$((page_kb / 1024)) MB" "$((base_kb / 1024)) MB" \
  "$(ratio "$page_kb" "$base_kb")" "<= 22 MB"
row "peak memory with music" "$((music_kb / 1024)) MB" "$((base_kb / 1024)) MB" \
  "$(ratio "$music_kb" "$base_kb")" "<= 40 MB"

first_frame() {
  local folder="$1"
  shift
  (cd "$folder" && "$build/bench/first_frame_probe" "$@" 2>/dev/null) >/dev/null # warm-up
  for _ in $(seq "$runs"); do (cd "$folder" && "$build/bench/first_frame_probe" "$@" 2>/dev/null); done | median
}
monitor_frame=$(first_frame "$page" "Orvane Duvix Monitor" ./kiv_moni)
bare_frame=$(first_frame "$work" idle_window "$build/bench/idle_window")
row "exec to first frame (audio device open)" "${monitor_frame} ms" "${bare_frame} ms (bare window)" \
  "$(ratio "$monitor_frame" "$bare_frame")" "<= 1.2 x"

start_ms=$("$build/bench/music_start" "$theme" 7 2>/dev/null)
row "first music's start (soundfont load, open, play)" "${start_ms} ms" "-" "-" "not noticeable"

reader_csv="$work/reader.csv"
"$build/bench/script_reader_bench" --benchmark_repetitions="$((runs < 3 ? 3 : runs))" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$reader_csv"
# The median's real time of one benchmark, in the unit the benchmark reports.
bench_median() { awk -F, -v name="\"$1_median\"" '$1 == name { print $3 }' "$reader_csv"; }
jump_ms=$(bench_median "BM_JumpToTheLastLabel/10485760")
memchr_ms=$(bench_median "BM_MemchrBaseline/10485760")
open_ms=$(bench_median "BM_OpenScript")
read_ms=$(bench_median "BM_ReadFileBaseline")
row "jump to the last label, 10 MB" \
  "$(awk -v t="$jump_ms" 'BEGIN { printf "%.3f ns/byte", t * 1e6 / 10485760 }')" \
  "$(awk -v t="$memchr_ms" 'BEGIN { printf "%.3f ns/byte (memchr)", t * 1e6 / 10485760 }')" \
  "$(ratio "$jump_ms" "$memchr_ms")" "<= 1 ns/byte"
row "open a 50 MB script" "${open_ms} ms" "${read_ms} ms (one read)" "$(ratio "$open_ms" "$read_ms")" \
  "<= 1.3 x"

for megabytes in 1 50; do
  report=$(bash "$here/encode_vs_cp.sh" "$build/apps/txt2kvz" 7 "$megabytes")
  figure() { echo "$report" | awk -v name="$1" '$1 == name { print $2 }'; }
  row "txt2kvz on a $megabytes MB script" "$(figure txt2kvz) ms" "cp $(figure cp) ms" \
    "$(figure ratio) x" "<= 1.5 x"
  row "the same, against a copy flushed to the disk" "$(figure txt2kvz) ms" \
    "cp + sync $(figure cp_sync) ms" "$(figure ratio_cp_sync) x" "(the same guarantee)"
  if [ -n "$(figure ratio_no_flush)" ]; then
    row "the same, its flushes to the disk made no-ops" "$(figure no_flush) ms" "cp $(figure cp) ms" \
      "$(figure ratio_no_flush) x" "(what the flushes cost)"
  fi
done
