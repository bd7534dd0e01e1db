# The real kiv_moni.exe's window under wine, for the end-to-end scripts that drive it. Sourced
# after display.sh by a script that sets: wine_run, prefix, grey (x_window_grey), work (its
# temporary folder), folder (where kiv_moni.exe is), title (the caption to look for) and
# monitor="" failures=0; it then has `window`, the window of the monitor started last.

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Starts the monitor in its folder with the arguments, and sets `window` to its window once it
# shows.
start_monitor() {
  (cd "$folder" && exec "$wine_run" "$prefix" ./kiv_moni.exe "$@") >"$work/wine.log" 2>&1 &
  monitor=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n1) || true
  [ -n "$window" ] || { fail "no window titled Orvane Duvix Monitor"; return 1; }
}

# Waits for the monitor to end and checks its exit status.
expect_end() {
  local expected=$1 what=$2
  for _ in $(seq 200); do
    kill -0 "$monitor" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$monitor" 2>/dev/null; then
    fail "$what: kiv_moni.exe still runs 20 s later"
    kill "$monitor"
  fi
  local status=0
  wait "$monitor" || status=$?
  monitor=""
  [ "$status" -eq "$expected" ] || fail "$what: the exit status is $status, not $expected"
}

# Closes the window as its close box does, and expects the run to end with status 0.
close_monitor() {
  xdotool windowfocus --sync "$window" key alt+F4
  expect_end 0 "$1"
}

# The window's drawing area once it has stopped changing, as a PGM in $work/$1.pgm.
settled_grab() {
  local shot="$work/$1.pgm" before="$work/$1.before.pgm"
  "$grey" "$window" "$before" || return 1
  for _ in $(seq 50); do
    sleep 0.1
    "$grey" "$window" "$shot" || return 1
    cmp -s "$shot" "$before" && return 0
    mv "$shot" "$before"
  done
  mv "$before" "$shot"
}
