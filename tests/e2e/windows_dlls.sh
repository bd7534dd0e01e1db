#!/usr/bin/env bash
# Passes when a Windows program names no DLL but the system's own, so that the .exe alone is
# all a user needs to copy:  windows_dlls.sh path/to/objdump path/to/program.exe
set -euo pipefail
objdump=$1
exe=$2
system_dlls='KERNEL32|USER32|GDI32|ADVAPI32|SHELL32|COMDLG32|WINMM|msvcrt'

names=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "$exe names: $(echo "$names" | tr '\n' ' ')"
[ -n "$names" ] || { echo "no DLL names could be read from $exe" >&2; exit 1; }
foreign=$(echo "$names" | grep -viE "^($system_dlls)\.dll$" || true)
[ -z "$foreign" ] || { echo "not the system's own: $foreign" >&2; exit 1; }
