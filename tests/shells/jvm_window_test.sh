#!/usr/bin/env bash
# The Java window host (shells/jvm/window) in a real X server (Xvfb).
# Usage: jvm_window_test.sh MODE JAVAC JAVA LIBRARY_DIR JAVA_SOURCES GUMDROP
#   shot   the window held at frame 400 shows exactly the headless driver's frame 400
#   click  a mouse click on the title's music button reaches the game; Escape then quits it; the
#          parental gate is on for the new player
# Exits 77 (skipped) when Xvfb, a tool or a windowing Java runtime is missing, saying why.
set -uo pipefail
mode=$1 javac=$2 java=$3 libdir=$4 sources=$5 game=$6

# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need xdotool import compare
java_home=$(dirname "$(dirname "$(readlink -f "$java")")")
[ -f "$java_home/lib/libawt_xawt.so" ] || skip "the Java runtime at $java_home has no X11 windowing (install default-jre)"

"$javac" -d "$work/classes" "$sources/java/org/gumdrop/GameActivity.java" \
  "$sources/window/org/gumdrop/window/GameWindow.java" || fail "the window host does not compile"

start_xvfb

window() {
  GUMDROP_DATA=$work/data GUMDROP_FIXED_STEP=1 GUMDROP_SEED=7 \
    "$java" -Dsun.java2d.uiScale=1 -Djava.library.path="$libdir" -cp "$work/classes" \
    org.gumdrop.window.GameWindow "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  track "$pid"
}

case $mode in
shot)
  printf 'frames 400\nshot %s/frame.png\n' "$work" |
    "$game" --headless --size 640x960 --seed 7 --data "$work/data-headless" --script - >/dev/null 2>"$work/headless.err" ||
    fail "headless run failed: $(tail -n 5 "$work/headless.err")"
  window --size 640x960 --hold-at 400
  wait_for "$work/out" 'held at frame 400' "$pid" || fail "the window did not reach frame 400: $(tail -n 5 "$work/err")"
  wid=$(window_id) || fail "no window titled Gumdrop"
  capture "$wid"
  expect_picture "$work/frame.png"
  echo "the window shows the headless frame exactly"
  ;;
click)
  window --size 640x960
  wait_for "$work/err" 'Got here' "$pid" || fail "the title screen did not come: $(tail -n 5 "$work/err")"
  sleep 1.5
  wid=$(window_id) || fail "no window titled Gumdrop"
  # The music button: design point (518, 160) of the title screen, y from the top on 640x960.
  click_mutes_music "$wid" 518 800 "$work/data"
  escape_quits "$pid"
  grep -q 'parental_gate.*true' "$work/data/settings.txt" ||
    fail "the window host did not turn the parental gate on for a new player: $(cat "$work/data/settings.txt")"
  echo "the click muted the music, the gate is on for a new player, and Escape quit cleanly"
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
