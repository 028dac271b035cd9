#!/bin/bash
# Starts wblokka or wblokka-bwcc where it has no display to use, as over ssh: one line on
# standard error that says so, nothing on standard output, status 1, and no core dump; words
# that Qt would take for its own options are the program's. Keeps nothing.

# Usage: no_display.sh WBLOKKA
set -euo pipefail

WBLOKKA=$(realpath "$1")
PROGRAM=$(basename "$WBLOKKA")
WORK=$(mktemp -d /tmp/wblokka-nodisplay-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start NAME EXPECTED_LINE ENV_ASSIGNMENT... -- ARGUMENT...: the program with none of the
# variables that choose a display, then the assignments given.
start() {
  local name=$1 expected=$2 status=0
  shift 2
  local assignments=()
  while [[ $1 != -- ]]; do
    assignments+=("$1")
    shift
  done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${assignments[@]}" \
    timeout 20 "$WBLOKKA" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
  [[ $status -eq 1 ]] || fail "$name: exit status $status, not 1: $(cat "$WORK/err")"
  [[ ! -s $WORK/out ]] || fail "$name: wrote to standard output: $(cat "$WORK/out")"
  [[ $(wc -l <"$WORK/err") -eq 1 ]] || fail "$name: not one line on standard error: $(cat "$WORK/err")"
  [[ $(cat "$WORK/err") == "$expected" ]] || fail "$name: said \"$(cat "$WORK/err")\""
  echo "-- $name: $(cat "$WORK/err")"
}

NO_DISPLAY="$PROGRAM: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"
start no_display_set "$NO_DISPLAY" -- notes.txt
# No X server listens on a display this high.
start display_that_cannot_be_opened "$PROGRAM: cannot open the display \":64999\"" \
  DISPLAY=:64999 -- notes.txt
# Without DISPLAY the program goes to the Wayland compositor named, here one that is not there.
start wayland_display_that_cannot_be_opened "$PROGRAM: cannot open the display \"no-such-compositor\"" \
  WAYLAND_DISPLAY=no-such-compositor XDG_RUNTIME_DIR="$WORK" -- notes.txt
# Were these Qt's options, the window would start on the offscreen platform or with another
# style and look.
start platform_option_is_a_file_name "$NO_DISPLAY" -- -platform offscreen notes.txt
start style_and_reverse_are_file_names "$NO_DISPLAY" -- -style fusion -reverse notes.txt

# Where the platform needs no display, the window starts and runs until timeout ends it.
STATUS=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 3 "$WBLOKKA" notes.txt \
  >/dev/null 2>"$WORK/err" || STATUS=$?
[[ $STATUS -eq 124 ]] || fail "offscreen: exit status $STATUS, not timeout's 124: $(cat "$WORK/err")"
echo "PASS"
