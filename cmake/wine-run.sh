#!/bin/sh
# Runs a Windows program under wine: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#
# PREFIX is a wine prefix of the build's own, made on first use (about 5 to 10 seconds), so a
# developer's own ~/.wine is never touched. One wine server is kept running for the prefix:
# without it every program would start and stop a server of its own, which makes a run of a
# test take about a second in place of a twentieth of one. It ends by itself once no wine
# program has run for KIV_WINE_LINGER seconds (scripts/test.sh ends it at once).
set -eu

prefix=$(realpath -m "$1")  # wine takes only an absolute prefix
shift

export WINEPREFIX="$prefix"
# Quiet: no debug channels, no offers to install wine's .NET or browser engine, no menu
# entries or file associations made for the programs in the desktop of the machine.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

mkdir -p "$prefix"
(
  # Programs started side by side by ctest: the first one starts the server and makes the
  # prefix, the others wait for it. The server and the prefix's own programs get none of our
  # descriptors: an inherited lock would be held, and an inherited output would keep the
  # caller waiting, for as long as they run.
  flock 9
  status=0
  wineserver -p"${KIV_WINE_LINGER:-120}" </dev/null >/dev/null 2>&1 9>&- || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then  # 2: one runs already
    echo "wine-run.sh: cannot start the wine server (status $status)" >&2
    exit 1
  fi
  # A new server: the prefix's own programs (its services, its device drivers) start now,
  # made first if the prefix is new, rather than from the caller's program, which would hand
  # them its output. The server writes the registry files only now and then, so the mark of a
  # made prefix is a file of our own.
  if [ ! -f "$prefix/kiv-prefix-made" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    touch "$prefix/kiv-prefix-made"
  elif [ "$status" -eq 0 ]; then
    wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
  # Wine has none of the Japanese faces that Windows programs ask for by name: they are
  # replaced by the IPA gothic face of the machine (fonts-ipafont-gothic), or the programs'
  # Japanese text, the monitor's glyphs and message boxes included, could come out as boxes.
  # The registry file is UTF-16, as regedit reads names outside ASCII only from such a file.
  if [ ! -f "$prefix/kiv-fonts-replaced" ]; then
    {
      printf '\377\376'
      printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"ＭＳ ゴシック"="IPAGothic"' '"MS Gothic"="IPAGothic"' '"MS UI Gothic"="IPAGothic"' |
        iconv -f UTF-8 -t UTF-16LE
    } >"$prefix/kiv-fonts.reg"
    if wine regedit /s 'Z:'"$prefix/kiv-fonts.reg" </dev/null >/dev/null 2>&1 9>&-; then
      touch "$prefix/kiv-fonts-replaced"
    else
      echo "wine-run.sh: the Japanese font replacement could not be set" >&2
    fi
  fi
  # Wine's own faces (Debian package fonts-wine), which stand in for those of Windows: the
  # caption buttons' symbols (Marlett) and the face of message boxes and captions (Tahoma).
  # Wine looks for them in the prefix's Fonts folder; without them the buttons show as letters
  # and the boxes use a face that clips underscores.
  if [ ! -f "$prefix/kiv-wine-fonts-linked" ]; then
    if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -f /usr/share/wine/fonts/tahoma.ttf ]; then
      mkdir -p "$prefix/drive_c/windows/Fonts"
      ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
      touch "$prefix/kiv-wine-fonts-linked"
    else
      echo "wine-run.sh: wine's own fonts are missing (Debian package fonts-wine):" \
        "windows and boxes do not look as on Windows" >&2
    fi
  fi
) 9>"$prefix.lock"

# The program's output is relayed through files rather than handed on: a process that it
# starts which outlives it (the prefix's services, should the server be new after all) would
# otherwise hold the caller's pipe, and keep the caller waiting, for as long as the server runs.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
program=""
trap '[ -n "$program" ] && kill -TERM "$program" 2>/dev/null' TERM INT HUP

# Runs the program once; its status in `status`, its output in the two files.
run_once() {
  wine "$@" >"$out" 2>"$err" &
  program=$!
  status=0
  while :; do
    wait "$program" && status=0 || status=$?
    kill -0 "$program" 2>/dev/null || break  # a signal of our own ended the wait, not the program
  done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Now and then, under a full load of programs started side by side, wine gives up on one at
# once: status 1 within a few milliseconds, not a word written. The program never ran, since
# every program run here writes something or shows a window before it can fail, and none of
# them is that quick; so it is started again, at most twice, and the retry is said.
attempt=1
while :; do
  started=$(now_ms)
  run_once "$@"
  took=$(($(now_ms) - started))
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$took" -ge 1000 ] ||
     [ "$attempt" -ge 3 ]; then
    break
  fi
  echo "wine-run.sh: wine did not start $1 (status $status after $took ms, nothing written): again" >&2
  attempt=$((attempt + 1))
done
cat "$out"
cat "$err" >&2
# A program that fails without a word was most likely never started, or ended from outside:
# say so, with the status, rather than leave a test's failure with nothing to go on.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run.sh: $1 ended with status $status and printed nothing" >&2
fi
exit "$status"
