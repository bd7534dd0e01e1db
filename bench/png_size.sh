#!/usr/bin/env bash
# The size of kiv_replay's pictures next to the same pictures made smaller by `optipng -o2`,
# in the same run: the demo explored at zoom 1 and 2, and a hub story at zoom 1
# (bench/replay_stories.py). Prints the bytes of the screens and of the contact sheets, and
# the ratio of the replay's bytes to optipng's.
#
#   bench/png_size.sh [build folder]      (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && "$build/examples/make_demo" demo >/dev/null)
python3 "$here/replay_stories.py" hub 4 "$work/hub"

bytes() { cat "$@" | wc -c; }
printf '%-12s %-7s %10s %10s %7s\n' scenario files replay optipng ratio
measure() {
  local name="$1" folder="$2"
  shift 2
  "$build/apps/kiv_replay" "$folder" --explore --out "$work/out" "$@" >/dev/null || true
  mkdir -p "$work/small"
  rm -f "$work/small"/*
  for file in "$work/out"/*.png; do
    optipng -quiet -o2 -out "$work/small/$(basename "$file")" "$file"
  done
  for kind in screens sheets; do
    local pattern='*_w[0-9]*.png'
    [ "$kind" = sheets ] && pattern='sheet*.png'
    local ours theirs
    ours=$(bytes "$work/out"/$pattern)
    theirs=$(bytes "$work/small"/$pattern)
    awk -v n="$name" -v k="$kind" -v a="$ours" -v b="$theirs" \
      'BEGIN { printf "%-12s %-7s %10d %10d %7.2f\n", n, k, a, b, a / b }'
  done
}
measure "demo" "$work/demo"
measure "demo zoom 2" "$work/demo" --zoom 2
measure "hub 4" "$work/hub"
