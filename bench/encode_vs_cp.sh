#!/bin/sh
# Times txt2kvz encoding a script (50 MB unless told) against cp copying the same file, in one
# folder on the same disk, and prints the ratio of the two. The goal is a ratio within 2.
#
#   bench/encode_vs_cp.sh [path/to/txt2kvz] [runs] [megabytes]
#
# Each tool runs `runs` times (default 7) after one warm-up run; the best time of each counts,
# so that both are measured with the script in the page cache and neither pays for a cold disk.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
encoder=${1:-"$here/../build/apps/txt2kvz"}
runs=${2:-7}
size=$((${3:-50} * 1024 * 1024))

if [ ! -x "$encoder" ]; then
  echo "txt2kvz not found at $encoder; build it or pass its path" >&2
  exit 1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/kiv_encode_bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT INT TERM

# The program works on the folder it is in.
cp "$encoder" "$folder/txt2kvz"

# A script of Shift-JIS story lines with CR LF line ends.
line=$(printf '/msg\r\n\202\240\225\134\203\134 text of the story\\n\r')
yes "$line" | head -c "$size" >"$folder/kiv_sce.txt"

now_ns() { date +%s%N; }

# Best wall time in nanoseconds of running the command `runs` times in the folder.
best_of() {
  best=
  i=0
  "$@" >/dev/null
  while [ "$i" -lt "$runs" ]; do
    start=$(now_ns)
    "$@" >/dev/null
    end=$(now_ns)
    elapsed=$((end - start))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    i=$((i + 1))
  done
  echo "$best"
}

cd "$folder"
# No display: the result goes to the terminal instead of a message box.
encode_ns=$(best_of env -u DISPLAY -u WAYLAND_DISPLAY ./txt2kvz)
copy_ns=$(best_of cp kiv_sce.txt copy_of_kiv_sce.txt)

script_bytes=$(wc -c <kiv_sce.txt)
encoded_bytes=$(wc -c <kiv_sce.kvz)
if [ "$encoded_bytes" -ne $((script_bytes + 1)) ]; then
  echo "kiv_sce.kvz has $encoded_bytes bytes, expected $((script_bytes + 1))" >&2
  exit 1
fi

awk -v e="$encode_ns" -v c="$copy_ns" -v n="$script_bytes" 'BEGIN {
  printf "script          %d bytes\n", n
  printf "txt2kvz         %8.1f ms  (%6.0f MB/s)\n", e / 1e6, n / (e / 1e9) / 1e6
  printf "cp              %8.1f ms  (%6.0f MB/s)\n", c / 1e6, n / (c / 1e9) / 1e6
  printf "ratio           %8.2f x cp  (goal: within 2)\n", e / c
}'
