#!/bin/bash
# Reads wblokka or wblokka-bwcc through AT-SPI, as a screen reader does, under a private Xvfb
# and a private session and accessibility bus: the main window, the About box, the file dialog
# and a result box, each control by its role, its name and the label that names it, the
# progress bar by its value. Keeps nothing.

# Usage: read_by_screen_reader.sh WBLOKKA BUILD
# BUILD names the build as the main caption ends: OWL for wblokka, BWCC for wblokka-bwcc.
# Needs Xvfb, xdotool, dbus-run-session, at-spi2-core and python3-pyatspi.
set -euo pipefail

# The session bus is the test's own, so that no other program's windows are read and the
# accessibility bus ends with the test.
if [[ -z ${WBLOKKA_OWN_SESSION_BUS:-} ]]; then
  WBLOKKA_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

WBLOKKA=$(realpath "$1")
BUILD=$2
READ_ACCESSIBLE=$(dirname "$(realpath "$0")")/read_accessible.py
WAIT=30  # seconds that any one window or readout may take to appear or go

WORK=$(mktemp -d /tmp/wblokka-a11y-XXXXXX)
source "$(dirname "$(realpath "$0")")/common.sh"
XVFB_PID=
BUS_PID=
APP_PID=

cleanup() {
  stop "$APP_PID"
  stop "$BUS_PID"
  stop "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
# A signal (ctest's timeout) ends the script through exit, so that cleanup still runs.
trap 'exit 1' TERM INT HUP

start_xvfb
# Qt joins the accessibility bus only when a desktop says that a screen reader runs, or when told.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
step "X server on $DISPLAY"

# The accessibility bus's launcher answers on the session bus once it has started the bus.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/bus.log" 2>&1 &
BUS_PID=$!
deadline=$((SECONDS + WAIT))
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null 2>&1; do
  kill -0 "$BUS_PID" 2>/dev/null || fail "no accessibility bus: $(cat "$WORK/bus.log")"
  ((SECONDS < deadline)) || fail "no accessibility bus within ${WAIT}s"
  sleep 0.1
done
step "accessibility bus up"

# The lines read of the top-level window WINDOW_LINE: that line, then the indented ones up to
# the next top-level window.
window_readout() {
  awk -v window="$1" '/^[^ ]/ { inside = ($0 == window) } inside' "$WORK/readout"
}

# await_readout WINDOW_LINE LINE...: waits until the window reads as WINDOW_LINE with each LINE
# among the lines of its controls (indented by two blanks), as the accessibility bus passes them
# on once the program has told it.
await_readout() {
  local window=$1 deadline=$((SECONDS + WAIT)) line missing
  shift
  while :; do
    "$READ_ACCESSIBLE" "$APP_PID" >"$WORK/readout" 2>"$WORK/reader.log" || true
    missing=()
    for line in "$window" "$@"; do
      window_readout "$window" | grep -Fxq -- "$line" || missing+=("$line")
    done
    ((${#missing[@]} == 0)) && break
    if ((SECONDS >= deadline)); then
      printf 'missing: %s\n' "${missing[@]}" >&2
      cat "$WORK/readout" "$WORK/reader.log" >&2
      fail "\"$window\" not read as expected within ${WAIT}s"
    fi
    sleep 0.2
  done
  step "read $window"
}

MAIN_TITLE="BLOKKA v1\\.0g  Text Re-Formatter  \\[$BUILD Version\\]"
MAIN_LINE="dialog \"BLOKKA v1.0g  Text Re-Formatter  [$BUILD Version]\""

printf 'A short note.\n' >"$WORK/notes.txt"
cd "$WORK"
"$WBLOKKA" notes.txt >"$WORK/wblokka.log" 2>&1 &
APP_PID=$!

MAIN=$(await_window "$MAIN_TITLE")
step "main window $MAIN"
await_readout "$MAIN_LINE" \
  '  text "INPUT  File:" labelled by "INPUT  File:"' \
  '  push button "Browse"' \
  '  text "OUTPUT File:" labelled by "OUTPUT File:"' \
  '  push button "Ok"' \
  '  push button "About"' \
  '  scroll bar "Work" value 0' \
  '  push button "Exit"'

step "About with Alt+A"
press "$MAIN" alt+a
ABOUT=$(await_window 'HELP for Blokka')
await_readout 'dialog "HELP for Blokka"' '  push button "OK"'
press "$ABOUT" Escape
await_gone 'HELP for Blokka'

step "Browse with Alt+B"
press "$MAIN" alt+b
OPEN=$(await_window 'Input File')
await_readout 'dialog "Input File"' \
  '  text "Filename:" labelled by "Filename:"' \
  '  list "Files:" labelled by "Files:"' \
  '    list item "notes.txt"' \
  '  list "Directories:" labelled by "Directories:"' \
  '    list item ".."' \
  '  push button "OK"' \
  '  push button "Cancel"'
press "$OPEN" Escape
await_gone 'Input File'

step "Enter runs the Work command: the result box, and the bar full beside it"
press "$MAIN" Return
RESULT=$(await_window 'WBLOKKA')
await_readout 'alert "WBLOKKA" text "Reformatting finished."'
await_readout "$MAIN_LINE" '  scroll bar "Work" value 100'
press "$RESULT" Return
await_gone 'WBLOKKA'

step "Escape ends the program"
press "$MAIN" Escape
timeout "$WAIT" tail --pid="$APP_PID" -f /dev/null || fail "wblokka still runs after Escape"
status=0
wait "$APP_PID" || status=$?
APP_PID=
[[ $status -eq 0 ]] || fail "exit status $status: $(cat "$WORK/wblokka.log")"
echo "PASS"
