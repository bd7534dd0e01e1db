#!/usr/bin/env bash
# Runs a Windows program under wine on a private X display, for tests that open windows:
#   on_display.sh path/to/wine-run.sh WINE_PREFIX PROGRAM.exe [ARGUMENTS...]
# The program's exit status is the script's.
set -euo pipefail
wine_run=$(realpath "$1")
prefix=$(realpath -m "$2")
shift 2
. "$(dirname "$0")/display.sh"
trap end_display EXIT
start_display
status=0
"$wine_run" "$prefix" "$@" || status=$?
exit "$status"
