#!/usr/bin/env bash
# The real kiv_check.exe and kiv_replay.exe under wine, given a scenario folder named in
# Japanese from a console:
#   windows_author_tools.sh path/to/kiv_check.exe path/to/kiv_replay.exe path/to/wine-run.sh PREFIX
#
# The checker names the script by the folder as given and the pictures as the script wrote
# them, in UTF-8, and exits by its worst finding; the replay writes its pictures and index into
# the folder. A script that is no file (wine shows a named pipe of the build machine as a pipe,
# its null device as a character device) is refused by both at once, naming what it is.
set -euo pipefail

check=$(realpath "$1")
replay=$(realpath "$2")
wine_run=$(realpath "$3")
prefix=$(realpath -m "$4")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A script written on Windows: Shift-JIS, CR LF.
script() {
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932
}

mkdir -p "$work/作品/音楽"
script '*init' '/pic' '絵\表' '/bgm' '音楽\曲' '/go' 'おわり' >"$work/作品/kiv_sce.txt"
status=0
output=$(cd "$work" && "$wine_run" "$prefix" "$check" 作品) || status=$?
expected='作品/kiv_sce.txt:3: error: picture "絵\表" is not found (looked for 絵/表.bmp)
作品/kiv_sce.txt:5: error: music "音楽\曲" is not found (looked for 音楽/曲.mid)
作品/kiv_sce.txt:7: error: label "*おわり" is missing (the jump of /go)
3 errors, 0 warnings'
[ "$(printf '%s' "$output" | tr -d '\r')" = "$expected" ] || fail "kiv_check.exe said: $output"
[ "$status" -eq 1 ] || fail "kiv_check.exe ended with $status, not 1"

script '*init' '/fill' '2' '/msg' 'こんにちは\n' '//' '/exit' >"$work/作品/kiv_sce.txt"
status=0
output=$(cd "$work" && "$wine_run" "$prefix" "$replay" 作品) || status=$?
[ "$status" -eq 0 ] || fail "kiv_replay.exe ended with $status, not 0: $output"
for file in index.html sheet.png; do
  [ -s "$work/作品/replay/$file" ] || fail "kiv_replay.exe wrote no 作品/replay/$file: $output"
done
grep -q '作品' "$work/作品/replay/index.html" 2>/dev/null ||
  fail "the replay's index does not name 作品"

# Each run is bounded: one that waited on the pipe would be ended, and fail.
mkdir -p "$work/pipe" "$work/device"
mkfifo "$work/pipe/kiv_sce.txt"
ln -s /dev/null "$work/device/kiv_sce.txt"
for kind in pipe device; do
  told=$([ "$kind" = pipe ] && echo "a named pipe" || echo "a device")
  for program in "$check" "$replay"; do
    status=0
    output=$(cd "$work" && timeout -k 5 60 "$wine_run" "$prefix" "$program" "$kind" 2>&1) ||
      status=$?
    [ "$status" -eq 2 ] || fail "$(basename "$program") over $told ended with $status, not 2"
    printf '%s' "$output" | grep -qF "cannot be opened: it is $told, not a file" ||
      fail "$(basename "$program") over $told said: $output"
  done
done
[ -p "$work/pipe/kiv_sce.txt" ] || fail "the named pipe is gone"

[ "$failures" -eq 0 ] || exit 1
echo "kiv_check.exe and kiv_replay.exe under wine: a Japanese folder checked and replayed," \
  "a script that is no file refused"
