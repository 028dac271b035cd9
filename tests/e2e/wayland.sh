#!/bin/bash
# wblokka or wblokka-bwcc on a headless Wayland compositor (weston), with no X server: the
# program starts natively on Wayland, maps its window, and reformats a file when its buttons
# are pressed (through the accessibility bus: the headless compositor takes no input), then
# ends with Exit, status 0. Removes all it made.

# Usage: wayland.sh WBLOKKA SAMPLE.txt EXPECTED.blk
# Needs weston, qt6-wayland, dbus, at-spi2-core and python3-pyatspi.
set -euo pipefail

WBLOKKA=$(realpath "$1")
SAMPLE=$(realpath "$2")
EXPECTED=$(realpath "$3")
PRESS=$(dirname "$(realpath "$0")")/atspi_press.py
PROGRAM=$(basename "$WBLOKKA")
WAIT=20

WORK=$(mktemp -d /tmp/wblokka-wayland-XXXXXX)
source "$(dirname "$(realpath "$0")")/common.sh"
WESTON_PID=

cleanup() {
  stop "$WESTON_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR=$WORK/runtime
unset DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 100); do
  [[ -S $XDG_RUNTIME_DIR/wayland-test ]] && break
  kill -0 "$WESTON_PID" 2>/dev/null || fail "weston did not start: $(cat "$WORK/weston.log")"
  sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/wayland-test ]] || fail "weston made no socket"
export WAYLAND_DISPLAY=wayland-test
use_leak_suppressions
step "weston on $WAYLAND_DISPLAY, DISPLAY unset"

cp "$SAMPLE" "$WORK/notes.txt"
cd "$WORK"
# The program, its accessibility bus and the presses share one session bus. The protocol log
# shows the window made and drawn on the compositor.
export WBLOKKA PRESS PROGRAM WAIT
STATUS=0
timeout 120 dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  BUS_PID=$!
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=1 "$WBLOKKA" notes.txt 2>protocol.log &
  APP_PID=$!
  "$PRESS" "$PROGRAM" Ok && "$PRESS" "$PROGRAM" OK && [[ -f NOTES.BLK ]] && "$PRESS" "$PROGRAM" Exit
  PRESSED=$?
  timeout "$WAIT" tail --pid=$APP_PID -f /dev/null || kill $APP_PID
  wait $APP_PID
  APP_STATUS=$?
  kill $BUS_PID
  [[ $PRESSED -eq 0 ]] || exit 3
  exit $APP_STATUS
' || STATUS=$?
((STATUS != 3)) || fail "a button could not be pressed: $(grep -v "^\[" protocol.log | tail -n5)"
((STATUS == 0)) || fail "exit status $STATUS: $(grep -v "^\[" protocol.log | tail -n5)"
grep -q 'xdg_toplevel@[0-9]*\.set_title("BLOKKA v1\.0g' protocol.log || fail "no Wayland toplevel"
grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' protocol.log || fail "the window was never drawn"
step "the window mapped on Wayland, Ok and the box's OK pressed, Exit ended it with status 0"
cmp NOTES.BLK "$EXPECTED" || fail "output bytes differ from $EXPECTED"
step "output as expected"
