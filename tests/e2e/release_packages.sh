#!/usr/bin/env bash
# The releases that scripts/package.sh leaves in dist/, as a user gets them:
#   release_packages.sh DIST wine-run.sh WINE_PREFIX x_window_grey FIRST_SCREEN_TOP.pgm
# The Debian package, unpacked with dpkg-deb -x: its name and version, its files, dependencies
# found in the programs, lintian without an error; each program's --version is the package's;
# kiv_check and kiv_replay on the unpacked demo; txt2kvz and kiv_moni, which have no script
# beside them in usr/bin, on the demo's folder they are started in, the monitor showing the
# demo's first screen; kiv_publish with the player of share/kiv/player. The Windows zip,
# unpacked: its files; under wine kiv_check.exe and the GUI kiv_moni.exe give the package's
# version on a redirect, demo/kiv_moni.exe, double-clicked, shows the same first screen, and
# kiv_publish.exe with the player beside it writes the very page the Linux one wrote.
set -euo pipefail

dist=$(realpath "$1")
wine_run=$(realpath "$2")
prefix=$(realpath -m "$3")
grey=$(realpath "$4")
first_screen_top=$(realpath "$5")

. "$(dirname "$0")/wine/display.sh"
. "$(dirname "$0")/wine/monitor_window.sh"
work=$(mktemp -d)
monitor=""
failures=0
title='^Orvane Duvix Monitor$'
programs=(kiv_moni txt2kvz kiv_check kiv_replay kiv_publish)

finish() {
  [ -n "$monitor" ] && kill "$monitor" 2>/dev/null
  end_display
  rm -rf "$work"
}
trap finish EXIT

expect_file() {
  [ -f "$1" ] || fail "missing from the release: ${1#"$work"/}"
}

# The window's picture above the message window is the fixture's.
expect_first_screen() {
  local what=$1
  if settled_grab "$what"; then
    { printf 'P5\n256 112\n255\n'; tail -c +16 "$work/$what.pgm" | head -c $((256 * 112)); } \
      >"$work/$what.top.pgm"
    cmp -s "$work/$what.top.pgm" "$first_screen_top" ||
      fail "$what: the window does not show the demo's title picture (see $work/$what.pgm)"
  else
    fail "$what: the window's pixels cannot be read"
  fi
}

# --- The Debian package -----------------------------------------------------------------------
debs=("$dist"/kiv_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAILED: no one kiv_*_amd64.deb in $dist"; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "kiv_${version}_amd64.deb" ] || fail "the package $deb is not version $version"
dpkg-deb -x "$deb" "$work/root"
installed=$work/root/usr
for program in "${programs[@]}"; do
  expect_file "$installed/bin/$program"
  expect_file "$installed/share/man/man1/$program.1.gz"
  zcat "$installed/share/man/man1/$program.1.gz" 2>/dev/null | grep -q "^\.SH SYNOPSIS" ||
    fail "the manual page of $program has no synopsis"
  printed=$("$installed/bin/$program" --version </dev/null 2>&1) || fail "$program --version: status $?"
  [ "$printed" = "$program $version" ] || fail "$program --version printed \"$printed\", not \"$program $version\""
done
for file in doc/kiv/README.md.gz doc/kiv/copyright doc/kiv/changelog.gz kiv/demo/kiv_sce.txt \
  kiv/demo/title.bmp kiv/demo/theme.mid kiv/player/page.html kiv/player/kiv_player.wasm; do
  expect_file "$installed/share/$file"
done
[ ! -e "$installed/share/kiv/demo/kiv_moni" ] || fail "the installed demo holds a program"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libfluidsynth3 libfreetype6 zlib1g fonts-ipafont-gothic; do
  [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done

lintian_status=0
lintian --tag-display-limit 0 --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
echo "lintian on $(basename "$deb") (status $lintian_status):"
grep -v "running with root privileges" "$work/lintian.txt" || echo "  no tag"
[ "$lintian_status" -eq 0 ] || fail "lintian found an error"

demo=$installed/share/kiv/demo
check=$("$installed/bin/kiv_check" "$demo" 2>&1) || fail "kiv_check on the demo: status $? ($check)"
[[ "$check" == *"0 errors"* ]] || fail "kiv_check on the demo: $check"
"$installed/bin/kiv_replay" "$demo" --out "$work/replay" >"$work/replay.log" 2>&1 ||
  fail "kiv_replay on the demo: $(cat "$work/replay.log")"
expect_file "$work/replay/index.html"
expect_file "$work/replay/init_w1.png"

# The encoder in usr/bin, where no script is, started in a copy of the demo.
cp -r "$demo" "$work/story"
(cd "$work/story" && DISPLAY="" WAYLAND_DISPLAY="" "$installed/bin/txt2kvz" >"$work/txt2kvz.log" 2>&1) ||
  fail "txt2kvz in the demo's folder: $(cat "$work/txt2kvz.log")"
if [ -f "$work/story/kiv_sce.kvz" ]; then
  [ "$(stat -c %s "$work/story/kiv_sce.kvz")" -eq $(($(stat -c %s "$work/story/kiv_sce.txt") + 1)) ] ||
    fail "txt2kvz: kiv_sce.kvz is not one byte longer than the script"
else
  fail "txt2kvz wrote no kiv_sce.kvz in the folder it was started in"
fi
[ ! -e "$installed/bin/kiv_sce.kvz" ] || fail "txt2kvz wrote beside itself"

# kiv_publish in usr/bin finds the player in share/kiv/player; its soundfont is a link to the
# General MIDI soundfont's package, which the unpacked tree stands in for with the machine's.
[ "$(readlink "$installed/share/kiv/player/soundfont.sf2")" = ../../sounds/sf2/TimGM6mb.sf2 ] ||
  fail "the player's soundfont is not a link to the soundfont package's"
mkdir -p "$installed/share/sounds/sf2"
ln -s /usr/share/sounds/sf2/TimGM6mb.sf2 "$installed/share/sounds/sf2/TimGM6mb.sf2"
mkdir "$work/linux-publish"
cp -r "$demo" "$work/linux-publish/story"
LANGUAGE="" LC_ALL=C.UTF-8 "$installed/bin/kiv_publish" "$work/linux-publish/story" >"$work/publish.log" 2>&1 ||
  fail "kiv_publish on the demo: $(cat "$work/publish.log")"
page=$work/linux-publish/story/web/index.html
expect_file "$page"
grep -q "no soundfont" "$work/publish.log" && fail "kiv_publish made a silent page: $(cat "$work/publish.log")"

start_display

# The monitor in usr/bin, started in the copy of the demo, plays it.
(cd "$work/story" && SDL_AUDIODRIVER=dummy exec "$installed/bin/kiv_moni") >"$work/moni.log" 2>&1 &
monitor=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -n1) || true
if [ -n "$window" ]; then
  expect_first_screen "linux-monitor"
  # No window manager here to take a close box's Alt+F4: the monitor is ended as a session's end
  # would.
  kill -TERM "$monitor" 2>/dev/null || true
  wait "$monitor" 2>/dev/null || true
  monitor=""
else
  fail "the unpacked kiv_moni shows no window ($(cat "$work/moni.log"))"
  kill "$monitor" 2>/dev/null || true
  monitor=""
fi

# --- The Windows zip --------------------------------------------------------------------------
zip="$dist/kiv-${version}-windows-x64.zip"
[ -f "$zip" ] || { echo "FAILED: no $zip beside the package"; exit 1; }
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
unzipped=$work/unzipped/kiv-${version}-windows-x64
for file in kiv_moni.exe txt2kvz.exe kiv_check.exe kiv_replay.exe kiv_publish.exe README.txt \
  LICENSE.txt player/page.html player/soundfont.sf2 demo/kiv_moni.exe demo/kiv_sce.txt \
  demo/title.bmp demo/theme.mid; do
  expect_file "$unzipped/$file"
done
grep -q $'\r$' "$unzipped/README.txt" || fail "README.txt does not end its lines as Windows does"

# On a redirect: kiv_check.exe is a console program, kiv_moni.exe and txt2kvz.exe are not.
for program in kiv_check kiv_moni txt2kvz kiv_publish; do
  (cd "$unzipped" && "$wine_run" "$prefix" "./$program.exe" --version >"$work/$program.version" 2>/dev/null) ||
    fail "$program.exe --version: status $?"
  printed=$(tr -d '\r' <"$work/$program.version")
  [ "$printed" = "$program $version" ] || fail "$program.exe --version printed \"$printed\", not \"$program $version\""
done
# No window or box came with them.
if xdotool search --onlyvisible --name "$title|TXT2KVZ" >/dev/null 2>&1; then
  fail "a window or a box showed for --version"
fi

# The same scenario under the same folder's name: the page the Linux program wrote, byte for byte.
mkdir "$work/windows-publish"
cp -r "$work/linux-publish/story" "$work/windows-publish/story"
rm -rf "$work/windows-publish/story/web"
(cd "$unzipped" && "$wine_run" "$prefix" ./kiv_publish.exe "$work/windows-publish/story" >"$work/publish.exe.log" 2>&1) ||
  fail "kiv_publish.exe on the demo: status $? ($(cat "$work/publish.exe.log"))"
if [ -f "$work/windows-publish/story/web/index.html" ]; then
  cmp -s "$work/windows-publish/story/web/index.html" "$page" ||
    fail "kiv_publish.exe wrote another page than kiv_publish on Linux"
else
  fail "kiv_publish.exe wrote no page ($(cat "$work/publish.exe.log"))"
fi

folder=$unzipped/demo
start_monitor && {
  expect_first_screen "windows-monitor"
  close_monitor "demo/kiv_moni.exe"
}

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the releases failed"
  exit 1
fi
echo "The releases of kiv $version: the package and the zip install and run"
