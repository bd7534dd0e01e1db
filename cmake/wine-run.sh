#!/bin/sh
# Runs a Windows program under wine: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#
# PREFIX is a wine prefix of the build's own, made on first use (about 5 to 10 seconds), so a
# developer's own ~/.wine is never touched. One wine server is kept running for the prefix:
# without it every program would start and stop a server of its own, which makes a run of a
# test take about a second in place of a twentieth of one. It ends by itself once no wine
# program has run for KIV_WINE_LINGER seconds (scripts/build-windows.sh ends it at once).
set -eu

prefix=$1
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
  # The server writes the registry files only now and then, so the mark of a made prefix is
  # a file of our own.
  if [ ! -f "$prefix/kiv-prefix-made" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    touch "$prefix/kiv-prefix-made"
  fi
) 9>"$prefix.lock"

exec wine "$@"
