# A private X display for programs under wine, sourced by the scripts that need one:
#   . display.sh; start_display; ...; (the EXIT trap ends the server and the display)
# Sets DISPLAY, and `prefix` must name the wine prefix before start_display.
#
# Explorer, wine's desktop process, is tied to the display it started on: the prefix's wine
# server is ended before the display starts, so that the next program starts a new one on it,
# and again before the display goes, or the next program under wine would wait for it.

display_work=$(mktemp -d)
display_server=""

# Ends the prefix's wine server and waits until it has gone.
end_wine_server() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
}

end_display() {
  end_wine_server
  [ -n "$display_server" ] && kill "$display_server" 2>/dev/null
  rm -rf "$display_work"
}

start_display() {
  end_wine_server
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$display_work/display" 2>/dev/null &
  display_server=$!
  for _ in $(seq 100); do
    [ -s "$display_work/display" ] && break
    sleep 0.1
  done
  [ -s "$display_work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$display_work/display")"
}
