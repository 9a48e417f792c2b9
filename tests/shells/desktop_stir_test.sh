#!/usr/bin/env bash
# The desktop game in a real X server (Xvfb), played with real mouse drags (xdotool) from the
# title screen along the from-scratch path: the mold, both cups poured, then the spoon stirred
# round the pot until the Next arrow is there; tapping it and then a flavor logs the choice.
# Usage: desktop_stir_test.sh GUMDROP ASSETS. Exits 77 (skipped) when Xvfb, xdotool or the
# baked package is missing, saying why.
set -uo pipefail
game=$1 assets=$2

# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need xdotool
[ -f "$assets/Graphics.plist" ] || skip "no baked package at $assets"
start_xvfb
# Waits until the game's log holds a line matching PATTERN.
logged() { wait_for "$work/err" "$1" "$pid"; }

"$game" --verbose --size 640x960 --seed 7 --data "$work/data" --assets "$assets" >"$work/out" 2>"$work/err" &
pid=$!
track "$pid"
logged 'Got here' || fail "the title screen did not come: $(tail -n 5 "$work/err")"
wid=$(window_id)
[ -n "$wid" ] || fail "no window titled Gumdrop"

# Design point (x, y) of the 640x960 window: window point (x, 960 - y).
at() { xdotool mousemove --window "$wid" "$1" $((960 - $2)); }
click() { at "$1" "$2"; xdotool click 1; }
# A drag in steps of `step` design points, one motion event each.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 n=$5
  at "$x1" "$y1"
  xdotool mousedown 1
  for i in $(seq "$n"); do
    at $((x1 + (x2 - x1) * i / n)) $((y1 + (y2 - y1) * i / n))
    sleep 0.02
  done
  xdotool mouseup 1
}

sleep 1.2
click 320 420                      # Start
logged 'INNNER LAYER SCALE' || fail "Start did not lead to the path choice"
sleep 1
click 320 335                      # from scratch
sleep 0.5
click 165 770                      # mold 1
logged 'going to layer sugar' || fail "the mold chooser did not lead to the pot"
sleep 0.5
drag 416 760 320 600 8             # the gelatin
sleep 4.6
drag 416 760 320 600 8             # the water, once it has slid in
sleep 2.6

# The spoon's centre is at (380, 420); lifted by 200 its tip is in the liquid, and circles of
# radius 60 keep it there. Each motion event is one stir step; 180 bring the Next arrow. After
# each round, tap where the arrow appears and then a flavor of the chooser that follows.
circle=("440 620" "432 650" "410 672" "380 680" "350 672" "328 650" "320 620" "328 590" "350 568"
  "380 560" "410 568" "432 590")
circle=("${circle[@]}" "${circle[@]}" "${circle[@]}")
[ -n "${GD_STIR_SHOT:-}" ] && import -window "$wid" "$GD_STIR_SHOT"
found=
for round in $(seq 12); do
  at 380 420
  xdotool mousedown 1
  for i in $(seq 10); do at 380 $((420 + 20 * i)); sleep 0.02; done
  for p in "${circle[@]}"; do
    at ${p% *} ${p#* }
    sleep 0.02
  done
  for i in $(seq 10); do at 380 $((620 - 20 * i)); sleep 0.02; done
  xdotool mouseup 1
  sleep 0.2
  click 560 70                     # Next, once it is there
  sleep 0.3
  click 430 600                    # flavor 5 of the flavor chooser
  sleep 0.3
  if grep -q 'Chosen flavor : 5' "$work/err"; then
    found=$round
    break
  fi
done
[ -n "$found" ] || fail "no Next arrow after 12 rounds of stirring: $(tail -n 5 "$work/err")"
[ "$found" -ge 3 ] || fail "Next came after $found rounds, fewer than 180 stir steps"
xdotool key Escape
sleep 0.5
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "Escape twice did not quit"
echo "stirred with the mouse until Next came (round $found), then chose a flavor"
