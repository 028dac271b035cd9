#!/bin/bash
# Drives wblokka or wblokka-bwcc under a private Xvfb with xdotool: About, Browse, Work with
# its boxes, Exit, on a name with a letter beyond ASCII, checking the output's name and bytes
# and the exit status; then a start whose words Qt would take for options of its own. Keeps
# its screenshots; removes all else.

# Usage: drive_wblokka.sh WBLOKKA SAMPLE.txt EXPECTED.blk DEFAULT_SHOT_DIR BUILD [POINTS]
# BUILD names the build as the main caption ends: OWL for wblokka, BWCC for wblokka-bwcc.
# POINTS, when given, is the desktop's general font size, set as a desktop sets it: in the
# kdeglobals file that Qt's own KDE desktop support reads.
# Needs Xvfb, xdotool and ImageMagick's import. Screenshots: $WBLOKKA_SCREENSHOTS or the
# fourth argument; the BWCC build's names begin "bwcc-", those at POINTS with "POINTSpt-".
set -euo pipefail

WBLOKKA=$(realpath "$1")
SAMPLE=$2
EXPECTED=$3
SHOTS=${WBLOKKA_SCREENSHOTS:-$4}
BUILD=$5
case $BUILD in
  OWL) SHOT_PREFIX= ;;
  BWCC) SHOT_PREFIX=bwcc- ;;
  *) echo "unknown build $BUILD" >&2; exit 2 ;;
esac
POINTS=${6:-}
WAIT=20  # seconds that any one window may take to appear or go

WORK=$(mktemp -d /tmp/wblokka-e2e-XXXXXX)
if [[ -n $POINTS ]]; then
  SHOT_PREFIX="${POINTS}pt-$SHOT_PREFIX"
  mkdir -p "$WORK/config"
  printf '[General]\nfont=Sans Serif,%d,-1,5,50,0,0,0,0,0\n' "$POINTS" >"$WORK/config/kdeglobals"
  export XDG_CONFIG_HOME=$WORK/config KDE_SESSION_VERSION=5 QT_QPA_PLATFORMTHEME=kde
fi
source "$(dirname "$(realpath "$0")")/common.sh"
XVFB_PID=
APP_PID=

cleanup() {
  stop "$APP_PID"
  stop "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
# A signal (ctest's timeout) ends the script through exit, so that cleanup still runs.
trap 'exit 1' TERM INT HUP

start_xvfb
step "X server on $DISPLAY"

# A window that runs off the screen is cut to it: its controls are lost past the edge.
check_on_screen() {
  local X Y WIDTH HEIGHT SCREEN_WIDTH SCREEN_HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  read -r SCREEN_WIDTH SCREEN_HEIGHT < <(xdotool getdisplaygeometry)
  ((X >= 0 && Y >= 0 && X + WIDTH <= SCREEN_WIDTH && Y + HEIGHT <= SCREEN_HEIGHT)) ||
    fail "window $1 at ${WIDTH}x${HEIGHT}+$X+$Y runs off the ${SCREEN_WIDTH}x$SCREEN_HEIGHT screen"
}

shoot() {
  check_on_screen "$1"
  mkdir -p "$SHOTS"
  import -window "$1" "$SHOTS/$SHOT_PREFIX$2"
  step "screenshot $SHOTS/$SHOT_PREFIX$2"
}

# The screen around the two windows, the second one over the first.
shoot_over() {
  local left=100000 top=100000 right=0 bottom=0 window X Y WIDTH HEIGHT
  for window in "$1" "$2"; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ((X < left)) && left=$X
    ((Y < top)) && top=$Y
    ((X + WIDTH > right)) && right=$((X + WIDTH))
    ((Y + HEIGHT > bottom)) && bottom=$((Y + HEIGHT))
  done
  mkdir -p "$SHOTS"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$SHOTS/$SHOT_PREFIX$3"
  step "screenshot $SHOTS/$SHOT_PREFIX$3"
}

MAIN_TITLE="BLOKKA v1\\.0g  Text Re-Formatter  \\[$BUILD Version\\]"

# Escape on the main window $MAIN ends the program, with status 0.
end_with_escape() {
  local status=0
  press "$MAIN" Escape
  timeout "$WAIT" tail --pid="$APP_PID" -f /dev/null || fail "wblokka still runs after Escape"
  wait "$APP_PID" || status=$?
  APP_PID=
  [[ $status -eq 0 ]] || fail "exit status $status: $(cat "$WORK/wblokka.log")"
}

# The names in bytes: UTF-8 "café", upper-cased to "CAFÉ" in the output's name.
INPUT_NAME=$'caf\xc3\xa9 garden notes.txt'
OUTPUT_NAME=$'CAF\xc3\x89 GARDEN NOTES.BLK'
cp "$SAMPLE" "$WORK/$INPUT_NAME"
LONG_FOLDER="projects/of-the-whole-family/garden-notes"
mkdir -p "$WORK/$LONG_FOLDER"
cp "$SAMPLE" "$WORK/$LONG_FOLDER/spring.txt"
cd "$WORK"
# As typed in a shell: three words, which the program joins into one name.
# shellcheck disable=SC2086
"$WBLOKKA" $INPUT_NAME >"$WORK/wblokka.log" 2>&1 &
APP_PID=$!

MAIN=$(await_window "$MAIN_TITLE")
step "main window $MAIN"
# The fields are painted once the window is mapped; the window system reports that.
xdotool windowfocus --sync "$MAIN"
shoot "$MAIN" main-window.png

step "About with Alt+A, closed with Escape"
press "$MAIN" alt+a
ABOUT=$(await_window 'HELP for Blokka')
shoot "$ABOUT" about-box.png
press "$ABOUT" Escape
await_gone 'HELP for Blokka'

step "Browse with Alt+B, into a long folder by name, cancelled with Escape"
press "$MAIN" alt+b
OPEN=$(await_window 'Input File')
press "$OPEN" ctrl+a
xdotool type --delay 20 "$LONG_FOLDER"
press "$OPEN" Return
# The dialog repaints its lists and folder line once it has moved; nothing tells X when.
sleep 0.3
shoot "$OPEN" file-open.png
press "$OPEN" Escape
await_gone 'Input File'

step "Enter runs the Work command"
press "$MAIN" Return
RESULT=$(await_window 'WBLOKKA')
# The box is mapped before it has painted its text.
sleep 0.3
shoot_over "$MAIN" "$RESULT" result-box.png
press "$RESULT" Return
await_gone 'WBLOKKA'
[[ -f "$WORK/$OUTPUT_NAME" ]] || fail "no output file $OUTPUT_NAME: $(ls "$WORK")"
OUTPUTS=("$WORK"/*.BLK)
[[ ${#OUTPUTS[@]} -eq 1 ]] || fail "outputs other than $OUTPUT_NAME: ${OUTPUTS[*]}"
cmp "$WORK/$OUTPUT_NAME" "$EXPECTED" || fail "output bytes differ from $EXPECTED"
cmp "$WORK/$INPUT_NAME" "$SAMPLE" || fail "the input was changed"

step "Enter again: the overwrite question, answered Yes with Enter"
printf 'stale' >"$WORK/$OUTPUT_NAME"
press "$MAIN" Return
QUESTION=$(await_window 'QUESTION')
press "$QUESTION" Return
RESULT=$(await_window 'WBLOKKA')
press "$RESULT" Return
await_gone 'WBLOKKA'
cmp "$WORK/$OUTPUT_NAME" "$EXPECTED" || fail "overwritten output bytes differ"

step "Escape ends the program"
end_with_escape

step "Qt's options are file names: wblokka -style fusion -reverse notes.txt"
STYLED_NAME="-style fusion -reverse notes.txt"
cp "$SAMPLE" "$WORK/$STYLED_NAME"
# shellcheck disable=SC2086
"$WBLOKKA" $STYLED_NAME >"$WORK/wblokka.log" 2>&1 &
APP_PID=$!
MAIN=$(await_window "$MAIN_TITLE")
press "$MAIN" Return
RESULT=$(await_window 'WBLOKKA')
press "$RESULT" Return
await_gone 'WBLOKKA'
cmp "$WORK/-STYLE FUSION -REVERSE NOTES.BLK" "$EXPECTED" ||
  fail "no output of the whole name: $(ls "$WORK")"
end_with_escape
echo "PASS"
