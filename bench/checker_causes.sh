#!/usr/bin/env bash
# What naming causes costs kiv_check on a large script, as a ratio to the same script with
# nothing to name, measured in the same run.
#
#   bench/checker_causes.sh [build folder] [labels]      (default: build, 100000)
#
# Three scripts of LABELS scenes, each a label, a page and a jump to the next scene:
#   clean     every jump finds its label (the baseline);
#   missing   every tenth jump is misspelt ("scnee10x"), close to many labels: the suggestions
#             look at every label for each, up to four million labels compared in all;
#   utf8      the clean script saved as UTF-8: the encoding is told and the script converted
#             before the check.
# Prints the median of 5 wall-clock times of each and its ratio to the clean one. Not run by
# CI: its figures need a quiet machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
labels="${2:-100000}"
runs=5
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$labels" <<'PY'
import os, sys
work, labels = sys.argv[1], int(sys.argv[2])
def story(misspelt):
    out = ["*init"]
    for i in range(labels):
        target = f"scnee{i}x" if misspelt and i % 10 == 0 else f"scene{i + 1}"
        out += [f"*scene{i}", "/msg", "テキストです\\n", "//", "/go", target]
    out += [f"*scene{labels}", "/exit"]
    return "\r\n".join(out) + "\r\n"
for name, text, encoding in [("clean", story(False), "cp932"), ("missing", story(True), "cp932"),
                             ("utf8", story(False), "utf-8")]:
    os.makedirs(os.path.join(work, name))
    with open(os.path.join(work, name, "kiv_sce.txt"), "wb") as f:
        f.write(text.encode(encoding))
PY

median_time() {
  local folder="$1" times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$build/apps/kiv_check" "$folder" >/dev/null || true
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p"
}

"$build/apps/kiv_check" "$work/clean" >/dev/null  # the script and the program in the cache
declare -A took
for name in clean missing utf8; do took[$name]=$(median_time "$work/$name"); done
printf '%-8s %8s    %6s\n' script time ratio
for name in clean missing utf8; do
  printf '%-8s %8.3f s  %6.2f x\n' "$name" "${took[$name]}" \
    "$(echo "${took[$name]} / ${took[clean]}" | bc -l)"
done
