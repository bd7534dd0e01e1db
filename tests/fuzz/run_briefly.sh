#!/usr/bin/env bash
# Runs one fuzz target briefly: its seed corpus, then a fixed number of inputs made from it
# with a fixed seed. New inputs and crashes go to a fresh work folder, never into the corpus.
# Its figures (inputs run, the time they took with the target's start-up, inputs a second, peak
# memory) end up in WORK/summary.txt, which scripts/test.sh prints for every target.
# Usage: run_briefly.sh TARGET CORPUS WORK MAX_LEN RUNS
set -euo pipefail
target=$1 corpus=$2 work=$3 max_len=$4 runs=$5
rm -rf "$work"
mkdir -p "$work/new" "$work/crashes"
# The targets that play whole scenarios write their files for every input, and a save is
# flushed to the disk: in memory, that costs nothing and wears no disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
status=0
started=$(date +%s%N)
"$target" -seed=1 -runs="$runs" -max_len="$max_len" -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$work/new" "$corpus" 2>"$work/log" || status=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
cat "$work/log" >&2
stat() { sed -n "s/^stat::$1: *//p" "$work/log" | tail -n1; }
inputs=$(stat number_of_executed_units)
awk -v name="$(basename "$target")" -v inputs="${inputs:-0}" -v ms="$elapsed_ms" \
  -v peak="$(stat peak_rss_mb)" 'BEGIN {
    printf "%-22s %8d inputs in %6.2f s: %6.0f a second, %4s MB peak\n",
           name, inputs, ms / 1000, inputs * 1000 / (ms > 0 ? ms : 1), peak }' \
  | tee "$work/summary.txt"
exit "$status"
