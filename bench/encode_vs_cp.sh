#!/bin/sh
# Times txt2kvz encoding a script (50 MB unless told) against cp copying the same file, in one
# folder on the same disk, and prints the ratio of the two. The goal is a ratio within 1.5.
#
#   bench/encode_vs_cp.sh [path/to/txt2kvz] [runs] [megabytes]
#
# Each tool runs `runs` times (default 7) after one warm-up run; the best time of each counts,
# so that both are measured with the script in the page cache and neither pays for a cold disk.
#
# txt2kvz flushes the new file to the disk before it takes the old one's place, and cp does
# not. Where the build has bench/libno_flush.so (NO_FLUSH names another), txt2kvz is timed a
# second time with it preloaded, its flushes made into calls that do nothing, so that the
# figures tell what the flushes cost from what the rest costs. It is also set against cp
# followed by a flush of its copy (`sync FILE`), which gives the copy the guarantee that
# txt2kvz gives its file. The first figure, against cp alone, is the one that counts.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
encoder=${1:-"$here/../build/apps/txt2kvz"}
runs=${2:-7}
size=$((${3:-50} * 1024 * 1024))
no_flush=${NO_FLUSH:-"$(dirname "$encoder")/../bench/libno_flush.so"}

if [ ! -x "$encoder" ]; then
  echo "txt2kvz not found at $encoder; build it or pass its path" >&2
  exit 1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/kiv_encode_bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT INT TERM

# Found before the folder changes, so that a relative path still leads to it.
if [ -f "$no_flush" ]; then
  no_flush=$(cd "$(dirname "$no_flush")" && pwd)/$(basename "$no_flush")
else
  no_flush=
fi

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
synced_copy_ns=$(best_of sh -c 'cp kiv_sce.txt synced_copy_of_kiv_sce.txt &&
  sync synced_copy_of_kiv_sce.txt')
unflushed_ns=0
if [ -n "$no_flush" ]; then
  unflushed_ns=$(best_of env -u DISPLAY -u WAYLAND_DISPLAY LD_PRELOAD="$no_flush" ./txt2kvz)
fi

script_bytes=$(wc -c <kiv_sce.txt)
encoded_bytes=$(wc -c <kiv_sce.kvz)
if [ "$encoded_bytes" -ne $((script_bytes + 1)) ]; then
  echo "kiv_sce.kvz has $encoded_bytes bytes, expected $((script_bytes + 1))" >&2
  exit 1
fi

awk -v e="$encode_ns" -v c="$copy_ns" -v s="$synced_copy_ns" -v u="$unflushed_ns" \
  -v n="$script_bytes" 'BEGIN {
  printf "script          %d bytes\n", n
  printf "txt2kvz         %8.1f ms  (%6.0f MB/s)\n", e / 1e6, n / (e / 1e9) / 1e6
  printf "cp              %8.1f ms  (%6.0f MB/s)\n", c / 1e6, n / (c / 1e9) / 1e6
  printf "ratio           %8.2f x cp  (goal: within 1.5)\n", e / c
  printf "cp_sync         %8.1f ms  (cp, then its copy flushed to the disk)\n", s / 1e6
  printf "ratio_cp_sync   %8.2f x cp_sync\n", e / s
  if (u > 0) {
    printf "no_flush        %8.1f ms  (txt2kvz with its flushes to the disk made no-ops)\n", u / 1e6
    printf "ratio_no_flush  %8.2f x cp\n", u / c
  }
}'
