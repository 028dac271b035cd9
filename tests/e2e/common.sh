# What the end-to-end scripts share: their failure and step lines, stopping a helper process,
# a private Xvfb, and finding and waiting for windows by their titles. Sourced; the script
# sets WORK (a folder of its own) and WAIT (seconds that a window may take) first.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

step() {
  echo "-- $*"
}

# Ends a helper process the script started, if it still runs.
stop() {
  if [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; then
    kill "$1"
    wait "$1" 2>/dev/null || true
  fi
}

# Takes effect only in a sanitizer build: the leaks of the libraries below the programs.
use_leak_suppressions() {
  export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# Starts Xvfb in XVFB_PID and points DISPLAY and Qt at it. Xvfb picks a free display itself
# and writes its number once it accepts clients. Without -noreset it resets whenever its last
# client leaves, and a program connecting then fails.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 200); do
    [[ -s $WORK/display ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  [[ -s $WORK/display ]] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  export QT_QPA_PLATFORM=xcb
  use_leak_suppressions
}

# The visible windows whose title matches the pattern exactly, or nothing. A window that is
# destroyed while xdotool looks at it makes xdotool fail with BadWindow: that counts as one
# look that found nothing, and the callers look again.
find_windows() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# The first window whose title matches, once there is one within $2 (default WAIT) seconds.
await_window() {
  local deadline=$((SECONDS + ${2:-$WAIT})) window
  while :; do
    window=$(find_windows "$1" | head -n1)
    [[ -n $window ]] && break
    ((SECONDS < deadline)) || fail "no window \"$1\" within ${2:-$WAIT}s"
    sleep 0.05
  done
  echo "$window"
}

# Gone once two looks in a row find nothing, so that one failed look does not count.
await_gone() {
  local deadline=$((SECONDS + WAIT)) misses=0
  while ((misses < 2)); do
    if [[ -n $(find_windows "$1") ]]; then misses=0; else misses=$((misses + 1)); fi
    ((SECONDS < deadline)) || fail "window \"$1\" still shown after ${WAIT}s"
    sleep 0.05
  done
}

# Without a window manager nothing moves the keyboard focus: give it to the window.
press() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers "$@"
}
