#!/usr/bin/env bash
# The real kiv_moni.exe under wine on a virtual display, from a folder named in Japanese:
#   windows_monitor_e2e.sh kiv_moni.exe wine-run.sh WINE_PREFIX x_window_grey pixels_to_bmp \
#     png_to_pgm pgm_zoom tests/screens
# Its drawing area is 256 x 176 and F2 zooms it to 512 x 352; a fill and a picture show the
# pixels of the golden screens that the headless backend is held to, the zoomed picture each
# pixel doubled; F12 leaves screen-0001.png beside the script, the golden screen at 256 x 176
# whatever the zoom; F3 widens the window at its right by the inspector's panel, the screen
# keeping its place and pixels, and F2 then zooms the whole; F5 plays the edited script in the same window at its zoom; F6 shows in the
# caption and plays the script when it is saved, until F6 again; a held Down and a C choose the
# second row of a menu, two quick taps of Down and a C its third; the error screen shows over
# its fill, writes its line on standard error and Z ends the run with status 1; three taps taken
# in at one look turn three pages, also after the window has lost the keyboard and got it back;
# a failure gives its box with the last frame behind it, an empty save file its box titled with
# the label; a script that cannot be read gives the failure box, and Return ends the run with
# status 1.
set -euo pipefail

exe=$(realpath "$1")
wine_run=$(realpath "$2")
prefix=$(realpath -m "$3")
grey=$(realpath "$4")
pixels_to_bmp=$(realpath "$5")
png_to_pgm=$(realpath "$6")
pgm_zoom=$(realpath "$7")
screens=$(realpath "$8")

. "$(dirname "$0")/wine/display.sh"
. "$(dirname "$0")/wine/monitor_window.sh"
work=$(mktemp -d)
monitor=""
failures=0
title='^Orvane Duvix Monitor$'

finish() {
  [ -n "$monitor" ] && kill "$monitor" 2>/dev/null
  end_display
  rm -rf "$work"
}
trap finish EXIT

start_display

folder="$work/シナリオ"
mkdir "$folder"
cp "$exe" "$folder/kiv_moni.exe"

# The scenario as an author writes it: Shift-JIS (here ASCII) lines ending in CR LF.
write_script() {
  printf '%s\r\n' "$@" >"$folder/kiv_sce.txt"
}

# Grabs the window's drawing area as $work/$1.pgm until it is the picture $2, for a change that
# a key makes: until then the window still shows, quite settled, what it showed before.
grab_until() {
  local shot="$work/$1.pgm"
  for _ in $(seq 50); do
    "$grey" "$window" "$shot" 2>/dev/null && cmp -s "$shot" "$2" && return 0
    sleep 0.1
  done
  return 1
}

client_size() {
  xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# A grey picture of one grey all over.
solid_pgm() {
  local width=$1 height=$2 grey=$3
  printf 'P5\n%d %d\n255\n' "$width" "$height"
  head -c $((width * height)) /dev/zero | tr '\0' "\\$(printf '%03o' "$grey")"
}

# Rows FIRST..LAST of a 256-pixel-wide PGM (its header is 15 bytes long).
pgm_rows() {
  tail -c +$((16 + $2 * 256)) "$1" | head -c $((($3 - $2 + 1) * 256))
}

# A fill: the size, the pixels, F2's zoom; then the script edited to another grey and F5:
# the same window, still zoomed, shows it; and a close request.
write_script '*init' '/fill' '2' '/delay' '600000'
if start_monitor; then
  size=$(client_size)
  [ "$size" = "256x176" ] || fail "the drawing area is $size, not 256x176"
  if settled_grab fill; then
    cmp -s "$work/fill.pgm" <(solid_pgm 256 176 85) || fail "the fill is not all dark grey"
  fi
  xdotool windowfocus --sync "$window" key F2
  sleep 0.5
  size=$(client_size)
  [ "$size" = "512x352" ] || fail "after F2 the drawing area is $size, not 512x352"
  if settled_grab zoomed; then
    cmp -s "$work/zoomed.pgm" <(solid_pgm 512 352 85) || fail "the zoomed fill is not all dark grey"
  fi
  write_script '*init' '/fill' '1' '/delay' '600000'
  solid_pgm 512 352 170 >"$work/light.pgm"
  xdotool windowfocus --sync "$window" key F5
  grab_until reloaded "$work/light.pgm" ||
    fail "after F5 the window does not show the edited script's light grey at 512x352"
  windows=$(xdotool search --onlyvisible --name "$title" | paste -sd ' ')
  [ "$windows" = "$window" ] || fail "after F5 the windows are $windows, not the one $window"
  close_monitor "a close request after F5"
fi

# F6: the caption says that the monitor reloads on save, and the script saved with another
# fill plays without a key; after F6 again the caption is the monitor's own and a save is left
# alone.
write_script '*init' '/fill' '1' '/delay' '600000'
if start_monitor; then
  settled_grab watch-start || true
  xdotool windowfocus --sync "$window" key F6
  watching=""
  for _ in $(seq 50); do
    watching=$(xdotool search --onlyvisible --name '^Orvane Duvix Monitor \(reloads on save\)$' || true)
    [ -n "$watching" ] && break
    sleep 0.1
  done
  [ "$watching" = "$window" ] || fail "after F6 the caption does not say that it reloads on save"
  write_script '*init' '/fill' '2' '/delay' '600000'
  solid_pgm 256 176 85 >"$work/saved.pgm"
  grab_until watch-saved "$work/saved.pgm" || grab_until watch-saved "$work/saved.pgm" ||
    fail "with F6 on, the saved script's dark grey does not show"
  xdotool windowfocus --sync "$window" key F6
  sleep 0.5
  [ "$(xdotool search --onlyvisible --name "$title" | paste -sd ' ')" = "$window" ] ||
    fail "after F6 again the caption is not Orvane Duvix Monitor"
  write_script '*init' '/fill' '3' '/delay' '600000'
  sleep 3
  settled_grab watch-off && { cmp -s "$work/watch-off.pgm" "$work/saved.pgm" ||
    fail "with F6 off again, a save was reloaded"; }
  close_monitor "F6's reloading on save"
fi

# A picture: the golden screen of the picture case, pixel for pixel; zoomed by F2, each pixel
# a block of four; and F12's PNG of it beside the script, of the screen and not of the zoom.
"$pixels_to_bmp" "$screens/picture/scene.pixels" "$folder/scene.bmp"
"$pgm_zoom" 2 "$screens/picture/screen.pgm" "$work/picture-doubled.pgm"
write_script '*init' '/fill' '3' '/pic' 'scene' '/delay' '600000'
if start_monitor; then
  if settled_grab picture; then
    cmp -s "$work/picture.pgm" "$screens/picture/screen.pgm" ||
      fail "the picture differs from tests/screens/picture/screen.pgm (the window: $work/picture.pgm)"
  fi
  xdotool windowfocus --sync "$window" key F2
  grab_until picture-zoomed "$work/picture-doubled.pgm" ||
    fail "after F2 the window is not the golden picture with each pixel doubled"
  xdotool windowfocus --sync "$window" key F12
  png="$folder/screen-0001.png"
  for _ in $(seq 50); do
    [ -f "$png" ] && break
    sleep 0.1
  done
  if [ ! -f "$png" ]; then
    fail "after F12 no screen-0001.png beside the script; the folder holds: $(ls "$folder")"
  elif "$png_to_pgm" "$png" "$work/png.pgm"; then
    cmp -s "$work/png.pgm" "$screens/picture/screen.pgm" ||
      fail "screen-0001.png is not tests/screens/picture/screen.pgm"
  else
    fail "screen-0001.png is no grey picture"
  fi
  close_monitor "the picture"
  LC_ALL=C grep -q 'kiv_moni: screen written to .*screen-0001\.png' "$work/wine.log" ||
    fail "the monitor did not name screen-0001.png"
fi
rm -f "$folder/scene.bmp" "$folder/screen-0001.png"

# Columns FIRST..FIRST+COUNT-1 of a binary PGM WIDTH x HEIGHT, as a PGM of their own.
pgm_columns() {
  local file=$1 width=$2 height=$3 first=$4 count=$5 header
  header=$(printf 'P5\n%d %d\n255\n' "$width" "$height" | wc -c)
  printf 'P5\n%d %d\n255\n' "$count" "$height"
  for y in $(seq 0 $((height - 1))); do
    dd if="$file" iflag=skip_bytes,count_bytes skip=$((header + y * width + first)) \
      count="$count" bs=4096 status=none
  done
}

waits_for_size() {
  for _ in $(seq 50); do
    [ "$(client_size)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

window_place() {
  xdotool getwindowgeometry "$window" | awk '/Position:/ {print $2}'
}

# F3: the inspector's panel beside the picture. The window widens at its right, the screen
# keeping its place and the golden pixels, the panel's edge dark grey; F2 zooms the whole, and
# F3 again leaves the zoomed screen alone.
"$pixels_to_bmp" "$screens/picture/scene.pixels" "$folder/scene.bmp"
write_script '*init' '/fill' '3' '/pic' 'scene' '/delay' '600000'
if start_monitor; then
  settled_grab before-panel || fail "no picture of the window before F3"
  place=$(window_place)
  xdotool windowfocus --sync "$window" key F3
  if ! waits_for_size 512x176; then
    fail "after F3 the drawing area is $(client_size), not 512x176"
  elif settled_grab panel; then
    [ "$(window_place)" = "$place" ] ||
      fail "after F3 the window is at $(window_place), not at $place where it was"
    pgm_columns "$work/panel.pgm" 512 176 0 256 >"$work/panel-screen.pgm"
    cmp -s "$work/panel-screen.pgm" "$screens/picture/screen.pgm" ||
      fail "beside the panel the screen is not tests/screens/picture/screen.pgm ($work/panel.pgm)"
    pgm_columns "$work/panel.pgm" 512 176 256 1 >"$work/panel-edge.pgm"
    cmp -s "$work/panel-edge.pgm" <(solid_pgm 1 176 85) || fail "the panel has no dark grey edge"
    pgm_columns "$work/panel.pgm" 512 176 260 252 >"$work/panel-text.pgm"
    od -An -tu1 -v "$work/panel-text.pgm" | grep -w 0 >/dev/null || fail "the panel holds no black text"
  fi
  # Twice the size with the panel is wider than this screen: only measured.
  xdotool windowfocus --sync "$window" key F2
  waits_for_size 1024x352 || fail "after F3 and F2 the drawing area is $(client_size), not 1024x352"
  zoomed_place=$(window_place)
  xdotool windowfocus --sync "$window" key F3
  if ! waits_for_size 512x352; then
    fail "after F3 again the drawing area is $(client_size), not 512x352"
  else
    grab_until panel-gone "$work/picture-doubled.pgm" ||
      fail "without the panel the window is not the golden picture with each pixel doubled"
    [ "$(window_place)" = "$zoomed_place" ] ||
      fail "narrowing moved the window from $zoomed_place to $(window_place)"
  fi
  close_monitor "the panel"
fi
rm -f "$folder/scene.bmp"

# Three pages whose fills tell how many of them were turned: white, light grey, dark grey, and
# black after the third.
three_pages=('*init' '/fill' '0' '/msg' 'one\n' '//' '/fill' '1' '/msg' 'two\n' '//'
  '/fill' '2' '/msg' 'three\n' '//' '/fill' '3' '/delay' '600000')
pages_turned() {
  settled_grab "$1" || { echo "none (no picture)"; return; }
  case $(pgm_rows "$work/$1.pgm" 0 0 | head -c 1 | od -An -tu1 | tr -d ' ') in
    255) echo 0 ;; 170) echo 1 ;; 85) echo 2 ;; 0) echo 3 ;; *) echo "none (another grey)" ;;
  esac
}

# Taps of Z that come while the monitor does not look: its process (the runner's child) is
# stopped, so that they wait for its next look, all at once. 20 ms apart, as a quick player
# taps them.
taps_at_one_look() {
  local program="" stat pid name parent
  for stat in /proc/[0-9]*/stat; do
    # "PID (NAME) STATE PARENT ...": the runner's one child while the program runs, named
    # wine64 until wine has named it kiv_moni.exe.
    read -r pid name _ parent _ 2>/dev/null <"$stat" || continue
    [ "$parent" = "$monitor" ] && program=$pid
  done
  [ -n "$program" ] || { fail "no kiv_moni.exe process under the runner"; return; }
  kill -STOP "$program"
  xdotool key --delay 20 $(printf 'z %.0s' $(seq "$1"))
  kill -CONT "$program"
}

write_script "${three_pages[@]}"
if start_monitor; then
  turned=$(pages_turned taps-start)
  [ "$turned" = 0 ] || fail "before any tap $turned pages were turned"
  xdotool windowfocus --sync "$window"
  taps_at_one_look 3
  turned=$(pages_turned taps)
  [ "$turned" = 3 ] || fail "three taps taken in at one look turned $turned pages, not 3"
  close_monitor "three taps"
fi

# Z held turns the first page; the window loses the keyboard and Z is let go elsewhere; a click
# gives the window the keyboard back (wine without a window manager activates a window on a
# click, not when the X focus alone comes back). Z is up then, and two taps turn the two pages
# left.
write_script "${three_pages[@]}"
if start_monitor; then
  settled_grab focus-start || true
  xdotool windowfocus --sync "$window" keydown z
  turned=$(pages_turned focus-held)
  [ "$turned" = 1 ] || fail "Z held turned $turned pages, not 1"
  xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')" keyup z
  xdotool mousemove --window "$window" 100 40 click 1
  taps_at_one_look 2
  turned=$(pages_turned focus-back)
  [ "$turned" = 3 ] || fail "after the keyboard came back two taps left $turned pages turned, not 3"
  close_monitor "the keyboard lost and back"
fi

# A menu: Down held until the cursor ("●", black) shows on the second row, then C.
write_script '*init' '/sel' 'one' 'one' 'two' 'two' 'three' 'three' '//' \
  '*one' '/fill' '1' '/delay' '600000' '*two' '/fill' '2' '/delay' '600000' \
  '*three' '/fill' '3' '/delay' '600000'
if start_monitor; then
  settled_grab menu || true
  xdotool windowfocus --sync "$window" keydown Down
  "$grey" --wait-for-black "$window" 8 134 20 20 5 || fail "Down did not move the menu's cursor"
  xdotool keyup Down
  xdotool key c
  if settled_grab chosen; then
    cmp -s "$work/chosen.pgm" <(solid_pgm 256 176 85) || fail "Down and C did not choose the second row"
  fi
  close_monitor "the menu"
fi

# The same menu: two taps of Down, each let go at once (far quicker than the menu's turn),
# move the cursor a row each, and C chooses the third row.
if start_monitor; then
  settled_grab menu-taps || true
  xdotool windowfocus --sync "$window" key Down
  sleep 0.2
  xdotool key Down
  sleep 0.2
  xdotool key c
  if settled_grab tapped; then
    cmp -s "$work/tapped.pgm" <(solid_pgm 256 176 0) ||
      fail "two taps of Down and C did not choose the third row"
  fi
  close_monitor "taps in the menu"
fi

# The error screen of a jump to a missing label: the fill above the message area and the
# frame's top and bottom borders as the golden error screen has them (the text between is
# drawn by the system's font), and the screen's words with the jump's line on standard error;
# then Z ends the run with a failure's status.
write_script '*init' '/fill' '1' '/go' 'nowhere'
if start_monitor; then
  if settled_grab error; then
    cmp -s <(pgm_rows "$work/error.pgm" 0 113) <(pgm_rows "$screens/error/screen.pgm" 0 113) ||
      fail "the error screen's fill and top border differ from the golden error screen"
    cmp -s <(pgm_rows "$work/error.pgm" 174 175) <(pgm_rows "$screens/error/screen.pgm" 174 175) ||
      fail "the error screen's bottom border differs from the golden error screen"
    cmp -s "$work/error.pgm" <(solid_pgm 256 176 170) && fail "no error screen over the fill"
  fi
  kill -0 "$monitor" 2>/dev/null || fail "the error screen did not wait for A"
  xdotool windowfocus --sync "$window" key z
  expect_end 1 "the error screen"
  grep -qF 'kiv_sce.txt:5: error: ｴﾗｰ!(*init) *nowhereｶﾞ ｱﾘﾏｾﾝ' "$work/wine.log" ||
    fail "the error screen wrote no line naming kiv_sce.txt:5 on standard error"
fi

# Waits for a box titled $1 (a pattern) other than the monitor's window and sets `box` to it.
find_box() {
  box=""
  for _ in $(seq 300); do
    for candidate in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [ "$candidate" != "$window" ] && box=$candidate
    done
    [ -n "$box" ] && return 0
    sleep 0.1
  done
  return 1
}

# A number too large after a fill: the failure box, and behind it the window still shows the
# fill (the rows above the box, which is centred on the screen as the window is).
write_script '*init' '/fill' '2' '/fill' '99999'
if start_monitor; then
  if find_box "$title"; then
    "$grey" "$window" "$work/behind.pgm" 10 && cmp -s "$work/behind.pgm" <(solid_pgm 256 10 85) ||
      fail "behind the failure box the window does not show the fill"
    xdotool windowfocus --sync "$box" key Return
    expect_end 1 "the failure box over a fill"
  else
    fail "no failure box for a number too large"
  fi
fi

# A save file with nothing in it, loaded with Ctrl and Up at a page: the box titled with the
# label, and Return ends the run with status 1.
write_script '*init' '/fill' '1' '/msg' 'page\n' '//' '/exit'
: >"$folder/kivdata.dat"
if start_monitor; then
  settled_grab page || true
  xdotool windowfocus --sync "$window" keydown ctrl keydown Up
  sleep 0.1
  xdotool keyup Up keyup ctrl
  if find_box '^ｴﾗｰ:\*init$'; then
    xdotool windowfocus --sync "$box" key Return
    expect_end 1 "the box of an empty save file"
  else
    fail "loading an empty kivdata.dat showed no box"
  fi
fi
rm -f "$folder/kivdata.dat"

# No script: the failure box, and Return ends the run with status 1.
rm "$folder/kiv_sce.txt"
(cd "$folder" && exec "$wine_run" "$prefix" ./kiv_moni.exe) >"$work/wine.log" 2>&1 &
monitor=$!
# The box has the window's title: it is the one of another size.
box=""
for _ in $(seq 600); do
  for candidate in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
    window=$candidate
    [ "$(client_size)" != "256x176" ] && box=$candidate
  done
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" key Return
  expect_end 1 "the failure box"
else
  fail "no failure box without a script"
fi

if [ "$failures" -ne 0 ]; then
  echo "wine said:" >&2
  cat "$work/wine.log" >&2
  exit 1
fi
echo "kiv_moni.exe under wine: its size and zoom, a fill, a picture and its zoom, F12's PNG," \
  "F3's panel beside the screen and zoomed with it, F5's reload, F6's reload on save, taps at" \
  "one look, menu choices, the error screen and the failure box as expected"
