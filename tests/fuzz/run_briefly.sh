#!/usr/bin/env bash
# Runs one fuzz target briefly: its seed corpus, then a fixed number of inputs made from it
# with a fixed seed. New inputs and crashes go to a fresh work folder, never into the corpus.
# Usage: run_briefly.sh TARGET CORPUS WORK MAX_LEN RUNS
set -euo pipefail
target=$1 corpus=$2 work=$3 max_len=$4 runs=$5
rm -rf "$work"
mkdir -p "$work/new" "$work/crashes"
exec "$target" -seed=1 -runs="$runs" -max_len="$max_len" -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$work/new" "$corpus"
