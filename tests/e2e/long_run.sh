#!/bin/bash
# A long run in wblokka or wblokka-bwcc under Xvfb with a window manager (openbox): during a
# run on a 1 GiB file the window is repainted after being covered, answers the window
# manager's ping within a second, ignores keys and clicks, and shows the moving bar (the
# wait cursor and the pressed Ok are in its screenshots). A close request ends the program during
# a second run, whose output is a FIFO, which stays, and during a third, whose input is a FIFO and
# so has no size and takes no steps: the run is given up on and its incomplete output deleted.
# Keeps its screenshots; removes all else.

# Usage: long_run.sh WBLOKKA SAMPLE.txt SHOT_DIR BUILD   (BUILD: OWL or BWCC)
# Needs Xvfb, openbox, xdotool, wmctrl, ImageMagick and python3-xlib, and 1.1 GiB free in /tmp.
set -euo pipefail

WBLOKKA=$(realpath "$1")
SAMPLE=$(realpath "$2")
SHOTS=${WBLOKKA_SCREENSHOTS:-$3}
BUILD=$4
case $BUILD in
  OWL) SHOT_PREFIX=long-run- ;;
  BWCC) SHOT_PREFIX=bwcc-long-run- ;;
  *) echo "unknown build $BUILD" >&2; exit 2 ;;
esac
PROBE=$(dirname "$(realpath "$0")")/x_probe.py
WAIT=20
# The longest a run may take: ten seconds paced in the release build, some minutes in a
# sanitizer build on a busy machine.
RUN_WAIT=400
SIZE=$((1024 * 1024 * 1024))

WORK=$(mktemp -d /tmp/wblokka-long-XXXXXX)
source "$(dirname "$(realpath "$0")")/common.sh"
XVFB_PID=
WM_PID=
APP_PID=
WRITER_PID=

cleanup() {
  stop "$APP_PID"
  stop "$WRITER_PID"
  stop "$WM_PID"
  stop "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

FREE=$(($(df --output=avail -k "$WORK" | tail -n1) * 1024))
((FREE > SIZE + 64 * 1024 * 1024)) || fail "needs $((SIZE + 64 * 1024 * 1024)) bytes free in $WORK, has $FREE"

start_xvfb
openbox --config-file /dev/null >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$WORK/openbox.log")"
step "X server on $DISPLAY with openbox"

step "a 1 GiB input from $SAMPLE"
# Appended a few megabytes at a time, so that the disk holds little more than the input.
for _ in $(seq 4096); do cat "$SAMPLE"; done >"$WORK/chunk.txt"
: >"$WORK/big.txt"
while (($(stat -c %s "$WORK/big.txt") < SIZE)); do cat "$WORK/chunk.txt" >>"$WORK/big.txt"; done
rm "$WORK/chunk.txt"
truncate -s "$SIZE" "$WORK/big.txt"

shoot() {
  mkdir -p "$SHOTS"
  import -window "$1" "$SHOTS/$SHOT_PREFIX$2"
  step "screenshot $SHOTS/$SHOT_PREFIX$2"
}

# What the screen shows where the main window lies: a window's own image would not show what
# covers it.
shoot_screen() {
  mkdir -p "$SHOTS"
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$SHOTS/$SHOT_PREFIX$1"
  step "screenshot $SHOTS/$SHOT_PREFIX$1"
}

# Pixels of the cover's magenta in a screenshot.
magenta_pixels() {
  convert "$1" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' -format '%[fx:round(mean*w*h)]' info:
}

MAIN_TITLE="BLOKKA v1\\.0g  Text Re-Formatter  \\[$BUILD Version\\]"
cd "$WORK"

# The output's reader sets the run's pace: through a FIFO read at about 100 MB/s, the run
# on 1 GiB lasts ten seconds or more on any machine, long enough for the checks and for a close
# request to come before its end. The reader notes its first block in STARTED and prints the
# bytes it had once the writer has gone.
slow_reader() {
  python3 -c '
import sys, time
total = 0
with open(sys.argv[1], "rb") as fifo:
    while True:
        block = fifo.read(1 << 20)
        if not block:
            break
        if total == 0:
            with open(sys.argv[2], "w") as started:
                started.write("started\n")
        total += len(block)
        time.sleep(0.01)
print(total)' "$1" "$2"
}

# The run has begun once the reader has had some of the output.
await_run_output() {
  local deadline=$((SECONDS + WAIT))
  until [[ -s $WORK/reader-started ]]; do
    ((SECONDS < deadline)) || fail "no output from the run within ${WAIT}s"
    sleep 0.05
  done
}

# Answers the question whether the FIFO is to be overwritten.
confirm_overwrite() {
  local question
  question=$(await_window QUESTION)
  xdotool windowactivate --sync "$question"
  xdotool key --clearmodifiers Return
}

# Writes the input's first MiB into the FIFO $1 again and again, slowly after the first few, until
# its reader goes.
slow_writer() {
  python3 -c '
import os, sys, time
with open(sys.argv[2], "rb") as source:
    block = source.read(1 << 20)
fifo = os.open(sys.argv[1], os.O_WRONLY)
try:
    for n in range(1 << 20):
        os.write(fifo, block)
        if n >= 8:
            time.sleep(0.05)
except BrokenPipeError:
    pass' "$1" "$2"
}

# Asks the window manager to close the main window during a run: the program must end at once,
# with status 0 and no box.
close_during_run() {
  local status=0
  wmctrl -i -c "$MAIN"
  timeout "$WAIT" tail --pid="$APP_PID" -f /dev/null || fail "the program runs on after a close request"
  wait "$APP_PID" || status=$?
  APP_PID=
  [[ -z $(find_windows WBLOKKA) ]] || fail "a box after a close request"
  ((status == 0)) || fail "exit status $status after a close request: $(cat "$WORK/wblokka.log")"
}

start_app() {
  "$WBLOKKA" "${1:-big.txt}" >"$WORK/wblokka.log" 2>&1 &
  APP_PID=$!
  MAIN=$(await_window "$MAIN_TITLE")
  xdotool windowactivate --sync "$MAIN"
  eval "$(xdotool getwindowgeometry --shell "$MAIN")"
  # The pointer rests over the window, as a user's would.
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 8))
}

step "first run: repaint, ping, input, look (output through a slow reader)"
mkfifo BIG.BLK
slow_reader BIG.BLK "$WORK/reader-started" >"$WORK/read-bytes" &
READER_PID=$!
start_app
shoot "$MAIN" before.png
xdotool key --clearmodifiers Return
confirm_overwrite
RUN_START=$SECONDS
await_run_output
shoot "$MAIN" running-1.png

# The cover lies over the window until it is told to go; the window must then show its own
# image again while the run goes on.
coproc COVER { "$PROBE" cover "$X" "$Y" "$WIDTH" "$HEIGHT"; }
read -r -t "$WAIT" MAPPED <&"${COVER[0]}" || fail "the cover was not mapped within ${WAIT}s"
[[ $MAPPED == mapped ]] || fail "the cover said \"$MAPPED\""
shoot_screen covered.png
(($(magenta_pixels "$SHOTS/${SHOT_PREFIX}covered.png") > WIDTH * HEIGHT / 2)) ||
  fail "the cover did not lie over the window"
echo go >&"${COVER[1]}"
wait "$COVER_PID"
DEADLINE=$((SECONDS + WAIT))
while :; do
  shoot_screen uncovered.png >/dev/null
  LEFT=$(magenta_pixels "$SHOTS/${SHOT_PREFIX}uncovered.png")
  ((LEFT == 0)) && break
  ((SECONDS < DEADLINE)) || fail "the window was not repainted within ${WAIT}s: $LEFT pixels of the cover left"
  sleep 0.1
done
[[ -n $(find_windows WBLOKKA) ]] && fail "the run ended before its checks; the input is too small"
step "repainted after being covered"

for n in 1 2 3; do
  DELAY=$("$PROBE" ping "$MAIN") || fail "no answer to _NET_WM_PING within 1 s during the run"
  step "ping $n answered in ${DELAY} ms"
done

# The bar moves between the two shots; the rest of the window stays as it is.
DEADLINE=$((SECONDS + WAIT))
while :; do
  shoot "$MAIN" running-2.png >/dev/null
  BAR_MOVED=$(compare -metric AE "$SHOTS/${SHOT_PREFIX}running-1.png" "$SHOTS/${SHOT_PREFIX}running-2.png" null: 2>&1 || true)
  ((BAR_MOVED > 0)) && break
  ((SECONDS < DEADLINE)) || fail "the bar did not move within ${WAIT}s of the run"
  sleep 0.2
done
[[ -n $(find_windows WBLOKKA) ]] && fail "the run ended before its checks; the input is too small"
step "bar moved ($BAR_MOVED pixels)"

step "keys and clicks during the run: Escape, Alt+A, Alt+B, a click on the window"
xdotool key --clearmodifiers Escape alt+a alt+b
xdotool click 1
[[ -n $(find_windows 'HELP for Blokka') || -n $(find_windows 'Input File') ]] &&
  fail "a key opened a window during the run"
kill -0 "$APP_PID" 2>/dev/null || fail "Escape ended the program during the run"

RESULT=$(await_window WBLOKKA "$RUN_WAIT")
step "run took about $((SECONDS - RUN_START)) s"
[[ -n $(find_windows 'HELP for Blokka') || -n $(find_windows 'Input File') ]] &&
  fail "a key held back during the run acted after it"
wait "$READER_PID"
READ=$(cat "$WORK/read-bytes")
((READ > SIZE / 2)) || fail "the run wrote only $READ bytes"
step "the run wrote $READ bytes"
xdotool windowactivate --sync "$RESULT"
xdotool key --clearmodifiers Return
await_gone WBLOKKA
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the result box"
[[ -n $(find_windows "$MAIN_TITLE") ]] || fail "the main window is gone"
wmctrl -i -c "$MAIN"
timeout "$WAIT" tail --pid="$APP_PID" -f /dev/null || fail "no end after a close request"
wait "$APP_PID" || fail "exit status $? after a close request"
APP_PID=
[[ -p BIG.BLK ]] || fail "the output of a finished run was deleted"

# Through the paced FIFO again, so that the close request comes before the run's end on any
# machine. A FIFO is no file of the run's: it stays, as after a failed run.
step "second run: a close request ends the program, the FIFO it wrote to stays"
rm "$WORK/reader-started"
slow_reader BIG.BLK "$WORK/reader-started" >"$WORK/read-bytes" &
READER_PID=$!
start_app
xdotool key --clearmodifiers Return
confirm_overwrite
await_run_output
close_during_run
wait "$READER_PID"
READ=$(cat "$WORK/read-bytes")
((READ < SIZE)) || fail "the run ended before the close request: $READ bytes written"
[[ -p BIG.BLK ]] || fail "the FIFO written to was deleted"
step "ended with status 0 after $READ bytes, the FIFO kept"

# An input of no size takes the bar's first step only: the close request finds no step to halt
# the run at, gives it up after a while and deletes the output it left incomplete.
step "third run: from a FIFO, a close request ends the program, no output left"
mkfifo slow.txt
slow_writer slow.txt big.txt &
WRITER_PID=$!
start_app slow.txt
xdotool key --clearmodifiers Return
DEADLINE=$((SECONDS + WAIT))
until [[ -s SLOW.BLK ]]; do
  ((SECONDS < DEADLINE)) || fail "no output from the run within ${WAIT}s"
  sleep 0.05
done
close_during_run
stop "$WRITER_PID"
WRITER_PID=
[[ ! -e SLOW.BLK ]] || fail "the incomplete output is left"
step "ended with status 0, no output"
