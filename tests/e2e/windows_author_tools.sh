#!/usr/bin/env bash
# The real kiv_check.exe and kiv_replay.exe under wine, given a scenario folder named in
# Japanese from a console:
#   windows_author_tools.sh path/to/kiv_check.exe path/to/kiv_replay.exe path/to/wine-run.sh PREFIX
#
# The checker names the script by the folder as given and the pictures as the script wrote
# them, in UTF-8, and exits by its worst finding; the replay writes its pictures and index into
# the folder. A script that is no file (wine shows a named pipe of the build machine as a pipe,
# its null device as a character device) is refused by both at once, naming what it is.
# Started from the desktop, on a virtual display, the checker also shows its report in a box;
# from a console with its output redirected, or from cmd in a console, it shows none.
set -euo pipefail

check=$(realpath "$1")
replay=$(realpath "$2")
wine_run=$(realpath "$3")
prefix=$(realpath -m "$4")

. "$(dirname "$0")/wine/display.sh"
work=$(mktemp -d)
checker=""
finish() {
  [ -n "$checker" ] && kill "$checker" 2>/dev/null
  end_display
  rm -rf "$work"
}
trap finish EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
start_display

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

# The screens are named by their labels, in Japanese too, and by letter case apart: "*Room" and
# "*room" would be one file on Windows.
script '*init' '/go' 'はじめ' '*はじめ' '/fill' '2' '/msg' 'こんにちは\n' '//' '/go' 'Room' '*Room' \
  '/msg' 'Big\n' '//' '/go' 'room' '*room' '/msg' 'small\n' '//' '/exit' >"$work/作品/kiv_sce.txt"
status=0
output=$(cd "$work" && "$wine_run" "$prefix" "$replay" 作品) || status=$?
[ "$status" -eq 0 ] || fail "kiv_replay.exe ended with $status, not 0: $output"
for file in index.html sheet.png はじめ_w1.png Room_w1.png room_w1~2.png room_w2.png; do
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

# The checker's box. A script with one error; the checker beside the folder, as an author
# keeps it.
script '*init' '/go' 'おわり' >"$work/作品/kiv_sce.txt"
cp "$check" "$work/kiv_check.exe"
report='作品/kiv_sce.txt:3: error: label "*おわり" is missing (the jump of /go)'

# From the desktop: `start /wait` gives it a console of its own, as a double-click does. The box
# is closed with Return, and the run ends with the status of its findings.
(cd "$work" && exec "$wine_run" "$prefix" start /wait kiv_check.exe 作品) >"$work/wine.log" 2>&1 &
checker=$!
if box=$(timeout 60 xdotool search --sync --onlyvisible --name '^kiv_check$' | head -n1) &&
  [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" key Return
  status=0
  wait "$checker" || status=$?
  [ "$status" -eq 1 ] || fail "from the desktop kiv_check.exe ended with $status, not 1"
else
  fail "from the desktop kiv_check.exe showed no box titled kiv_check"
  kill "$checker" 2>/dev/null || true
  wait "$checker" 2>/dev/null || true
fi
checker=""

# From a console (a terminal, which wine makes the program's console): `command` ends by
# itself within 60 s, with no box; its status in `status`.
from_console() {
  (cd "$work" && LC_ALL=C.UTF-8 WINEPREFIX="$prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" command script -qec "$1" /dev/null) \
    >"$work/console.txt" 2>&1 &
  checker=$!
  for _ in $(seq 600); do
    kill -0 "$checker" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$checker" 2>/dev/null; then
    fail "$2: still running after 60 s$(xdotool search --onlyvisible --name '^kiv_check$' \
      >/dev/null && echo ', with its box shown')"
    kill "$checker" 2>/dev/null || true
  fi
  status=0
  wait "$checker" || status=$?
  checker=""
  [ "$status" -eq 1 ] || fail "$2: kiv_check.exe ended with $status, not 1"
}
from_console "wine kiv_check.exe 作品 > out.txt" "its output redirected in a console"
grep -qF "$report" "$work/out.txt" 2>/dev/null ||
  fail "its output redirected in a console, out.txt holds: $(cat "$work/out.txt" 2>/dev/null)"
from_console "wine cmd /c kiv_check.exe 作品" "from cmd in a console"
tr -d '\r' <"$work/console.txt" | grep -qF "$report" ||
  fail "from cmd in a console it printed: $(cat "$work/console.txt")"

[ "$failures" -eq 0 ] || exit 1
echo "kiv_check.exe and kiv_replay.exe under wine: a Japanese folder checked and replayed, a" \
  "script that is no file refused, the checker's box from the desktop and none from a console"
