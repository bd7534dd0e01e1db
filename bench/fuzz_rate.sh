#!/bin/sh
# How many inputs a second the whole monitor's fuzz target runs, one worker, once it has
# started: the goal is at least 500. Set beside the reader of script fields, a target of the
# same build that does little beyond the reader itself, measured in the same run, so that a
# busy or slow machine shows in both figures.
#
#   bench/fuzz_rate.sh [build-fuzz] [seconds]
#
# Each target fuzzes from its seed corpus with a fixed seed for the given time (default 60 s);
# the rate is libFuzzer's own, over the whole run: the monitor's start-up (its font's glyphs,
# made once, about half a second) is a small part of a minute.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build-fuzz"}
seconds=${2:-60}
corpus="$here/../tests/fuzz/corpus"

work=$(mktemp -d "${TMPDIR:-/tmp}/kiv_fuzz_rate.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# Prints a target's inputs a second, as libFuzzer counts them at the end of its run.
rate() {
  target=$1 max_len=$2
  mkdir -p "$work/$target"
  "$build/tests/fuzz/$target" -seed=1 -max_total_time="$seconds" -max_len="$max_len" \
    "$work/$target" "$corpus/$target" 2>"$work/$target.log" || true
  sed -n 's/^#[0-9]*[[:space:]]*DONE .*exec\/s: \([0-9]*\).*/\1/p' "$work/$target.log" | tail -n1
}

echo "fuzzing each target for $seconds s, one worker"
monitor=$(rate fuzz_monitor 4096)
fields=$(rate fuzz_script_fields 2048)
printf 'fuzz_monitor:       %8.0f inputs a second (goal: at least 500)\n' "$monitor"
printf 'fuzz_script_fields: %8.0f inputs a second (baseline, the same build)\n' "$fields"
awk -v m="$monitor" -v f="$fields" 'BEGIN { printf "ratio:              %8.4f\n", m / f }'
