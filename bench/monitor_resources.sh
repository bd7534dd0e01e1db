#!/usr/bin/env bash
# Measures the real monitor in a real window on a private Xvfb display:
#   - command-loop speed: fields per second through a script of plain text fields;
#   - CPU used while the error screen waits for A (a spinning poll would use 100% of a core);
#   - peak memory while the demo plays its music.
# Usage: bench/monitor_resources.sh [build folder]   (default: build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
work="$(mktemp -d)"
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

display=""
for n in $(seq 150 250); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)

# --- fields per second ---------------------------------------------------------------
mkdir "$work/speed"
cp "$build/apps/kiv_moni" "$work/speed/"
fields=200000
{ printf '*init\r\n'; for _ in $(seq $fields); do printf 'a line of story text\r\n'; done
  printf '/exit\r\n'; } > "$work/speed/kiv_sce.txt"
start=$(date +%s.%N)
(cd "$work/speed" && SDL_AUDIODRIVER=dummy ./kiv_moni)
end=$(date +%s.%N)
echo "real window: $(awk -v n=$fields -v a=$start -v b=$end 'BEGIN {printf "%d", n / (b - a)}') fields/s over $fields fields" \
     "(start-up and window included)"

# --- CPU while the error screen waits --------------------------------------------------
mkdir "$work/idle"
cp "$build/apps/kiv_moni" "$work/idle/"
: > "$work/idle/kiv_sce.txt"  # an empty script ends on the error screen
(cd "$work/idle" && SDL_AUDIODRIVER=dummy exec ./kiv_moni) &
pid=$!
sleep 2
before=$(cpu_ticks $pid)
sleep 10
after=$(cpu_ticks $pid)
kill $pid
echo "error screen: $(awk -v t=$((after - before)) -v hz=$ticks_per_second 'BEGIN {printf "%.2f", 100 * t / hz / 10}')%" \
     "of one core while waiting for A (goal: under 2%)"

# --- peak memory with the music playing ------------------------------------------------
mkdir "$work/music"
"$build/examples/make_demo" "$work/music"
cp "$build/apps/kiv_moni" "$work/music/"
(cd "$work/music" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null exec ./kiv_moni 2>/dev/null) &
pid=$!
sleep 12  # the demo's theme plays to its end and starts again
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill $pid
echo "demo with music: peak memory $((peak / 1024)) MB (goal: under 40 MB)"
