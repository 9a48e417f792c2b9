#!/usr/bin/env bash
# A whole game in the desktop window under a real X server (Xvfb), played with real mouse input
# (xdotool) along the instant path: the title, the path choice, a mold, the juice machine held
# with a flavor change in the middle, a stick chosen after a scroll, the timer, the unmolding,
# toppings stamped from two dispensers and one dragged into the trash, Done, bites, Replay, Back
# to decorating, Done again, Home, and Escape on the title quits. The game runs a script read
# from a pipe with --player-input: the test asks the driver's queries (scene, settings, sounds,
# find) between its own steps, and the game waits for the next line meanwhile, so the mouse
# events sent in between arrive in the first frame after it.
# Usage: desktop_game_test.sh GUMDROP ASSETS. Exits 77 (skipped) when Xvfb, xdotool, jq or the
# baked package is missing, saying why.
set -uo pipefail
game=$1 assets=$2

# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need xdotool jq
[ -f "$assets/Graphics.plist" ] || skip "no baked package at $assets"
start_xvfb
fail_log=$work/err

coproc GAME { exec "$game" --size 640x960 --seed 7 --data "$work/data" --assets "$assets" \
  --script - --player-input 2>"$work/err"; }
pid=$GAME_PID
track "$pid"
to_game=${GAME[1]} from_game=${GAME[0]}

send() { printf '%s\n' "$*" >&"$to_game"; }
# Sends a query and puts its one-line answer in $reply.
ask() {
  send "$@"
  IFS= read -r -t 60 reply <&"$from_game" || fail "no answer to '$*'"
}
# Runs N frames and waits until they have run.
frames() {
  send "frames $1"
  ask scene
}
# Fails unless the answer to QUERY satisfies the jq condition.
expect() {
  local query=$1 condition=$2 what=$3
  ask "$query"
  jq -e "$condition" <<<"$reply" >/dev/null || fail "$what: '$query' answered $reply"
}
scene_is() { expect scene ".scene == \"$1\"" "${2:-the scene is not $1}"; }
# Runs up to N frames, ten at a time, until the scene is NAME.
until_scene() {
  local name=$1 n=$2
  for _ in $(seq $((n / 10))); do
    ask scene
    [ "$(jq -r .scene <<<"$reply")" = "$name" ] && return 0
    frames 10
  done
  scene_is "$name" "$name did not come within $n frames"
}
# The effects started since the previous call, space-separated: " a.mp3 b.mp3 ".
effects() {
  ask sounds
  played=" $(jq -r '[.sounds[] | select(.op == "effect") | .file] | join(" ")' <<<"$reply") "
}
played_has() {
  [[ $played == *" $1 "* ]] || fail "${2:-$1 was not played}: the effects were:$played"
}

# The mouse, in design points of the 640x960 window (design y up, window y down). Each action
# is followed by a short pause, so its events are queued for the game before its next frame (a
# late one lands a frame later, which no check below depends on).
pointer=
at() {
  xdotool mousemove --window "$wid" "$1" $((960 - $2)) || fail "xdotool could not move the mouse"
  sleep 0.05
}
press() { xdotool mousedown 1; sleep 0.05; }
release() { xdotool mouseup 1; sleep 0.05; }
# A click as the driver's dtap does it: down, one frame, up.
click() {
  at "$1" "$2"
  press
  frames 1
  release
  frames 1
}
# A drag in N steps, one frame after each, like the driver's drag.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 n=$5
  at "$x1" "$y1"
  press
  for i in $(seq "$n"); do
    at $((x1 + (x2 - x1) * i / n)) $((y1 + (y2 - y1) * i / n))
    frames 1
  done
  release
  frames 1
}
# Clicks the centre of the first node matching SELECTOR (the driver's `find`).
click_node() {
  ask "find $1"
  local centre
  centre=$(jq -r '.nodes[0] | select(.) |
    [.world[0] + (0.5 - .anchor[0]) * .size[0] * .scale[0],
     .world[1] + (0.5 - .anchor[1]) * .size[1] * .scale[1]] | map(round) | "\(.[0]) \(.[1])"' <<<"$reply")
  [ -n "$centre" ] || fail "no node matches $1"
  click ${centre% *} ${centre#* }
}

# The logo scenes, then the title screen with its music.
scene_is PreIntro "the game does not open with its logo"
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --name '^Gumdrop$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  frames 1
done
[ -n "$wid" ] || fail "no window titled Gumdrop"
until_scene PreMenu 400
frames 90
ask sounds
jq -e '.music == {"playing": true, "file": "music.mp3", "volume": 1}' <<<"$reply" >/dev/null ||
  fail "the title's music does not play: $reply"
jq -e '[.sounds[] | select(.op == "effect") | .file] | index("qmtag.mp3")' <<<"$reply" >/dev/null ||
  fail "the jingle was not played: $reply"

# Start, the instant path, the heart mold.
click_node frame=bt_start.png
scene_is LayerType "Start did not open the path choice"
frames 60
click_node frame=bt_instantjuice.png
frames 1
scene_is LayerShape "the instant path did not open the mold chooser"
click 475 770
frames 1
expect scene '.stack == ["LayerMachine"]' "the heart mold did not open the juice machine"
expect settings '.settings | .gameType == 1 and .shape == 2 and .flavor == 1' "the recipe so far is wrong"
effects
played_has button.mp3
played_has itemchoose.mp3

# The juice button held for a while, a new flavor, then held until the mold is full.
at 320 706
press
frames 90
release
frames 10
scene_is LayerMachine "90 frames of juice left the machine"
click_node flavorButton
expect scene '.stack == ["LayerMachine", "LayerFlavorMachine"]' "the flavor button did not push the chooser"
click 495 520
frames 1
expect scene '.stack == ["LayerMachine"]' "a flavor did not return to the machine"
expect settings '.settings.flavor == 4' "the new flavor was not stored"
at 320 706
press
until_scene LayerStick 300
release
frames 1

# The stick list dragged up by 300 points, then the stick that shows at the top chosen; Next.
drag 320 200 320 500 10
expect "find name=scrollLayer" '.nodes[0].pos[1] > 0' "the drag did not scroll the stick list"
stick=7
ask "find type=Sprite,tag=$stick"
y=$(jq -r '.nodes[0].world[1] | round' <<<"$reply")
{ [ "$y" -gt 100 ] && [ "$y" -lt 860 ]; } || fail "stick $stick is not on screen after the scroll: $reply"
effects
click 320 "$y"
frames 14
click_node name=nextItem
until_scene LayerTimer 10
expect settings ".settings.stick == $stick" "the tapped stick was not chosen"
effects
played_has button.mp3 "choosing a stick made no sound"
played_has itemchoose.mp3 "Next made no sound"
played_has timer.mp3 "the timer did not start ticking"

# The timer runs out, the candy is unmolded and dropped onto the decorating screen.
until_scene LayerPopout 720
until_scene LayerLollipop 360
frames 250
effects
played_has lollipopmade.mp3 "the candy came out without its sound"

# Candies from the second dispenser, its list dragged; the first placement stores the hint.
[ -f "$work/data/settings.txt" ] && grep -q help_garbage "$work/data/settings.txt" &&
  fail "the trash hint is stored before any topping was placed"
click_node frame=dis2.png,type=MenuItem
frames 2
expect "find name=chooser" '.nodes | length == 1' "the dispenser did not open its list"
drag 320 300 320 500 6
click_node frame=tc9.png
expect "find name=chooser" '.nodes == []' "choosing a candy did not close the list"
click 250 520
click 390 600
click 430 420
frames 2
grep -q 'bool help_garbage true' "$work/data/settings.txt" 2>/dev/null ||
  fail "the trash hint was not written at the first placement: $(cat "$work/data/settings.txt" 2>&1)"
grep -q 'int stick 7' "$work/data/settings.txt" || fail "the recipe was not flushed with the hint"
# Eyes from the face dispenser.
click_node frame=dis3.png,type=MenuItem
frames 2
click_node frame=tf1.png
click 270 560
click 370 560
frames 10
effects
played_has dispencer.mp3
played_has toppingapply.mp3
# One candy dragged into the trash.
drag 430 420 330 100 4
effects
played_has trash.mp3 "dragging a topping into the trash made no sound"

# Done: the decorated candy is eaten bite by bite, made whole, and decorated on.
click_node frame=bt_Done.png
frames 1
expect scene '.stack == ["LayerLollipop", "LayerEat"]' "Done did not push the eating screen"
click 320 320
frames 8
click 390 520
frames 8
effects
[ "$(tr ' ' '\n' <<<"$played" | grep -cx eat.mp3)" = 2 ] || fail "two bites did not make two bite sounds:$played"
click_node frame=bt_Replay.png
frames 20
click_node frame=bt_Arrow_Backward.png
frames 1
expect scene '.stack == ["LayerLollipop"]' "Back did not return to decorating alone"
click_node frame=bt_Done.png
frames 1
scene_is LayerEat "Done again did not open the eating screen"
click 320 500
click_node frame=bt_Home.png
frames 1
expect scene '.stack == ["PreMenu"]' "Home did not leave the title screen alone in the stack"
frames 60

# Escape on the title quits the game, which the script reports before it ends.
xdotool key Escape
sleep 0.05
send "frames 5"
IFS= read -r -t 30 reply <&"$from_game" || fail "no answer after Escape"
jq -e '.ended == true' <<<"$reply" >/dev/null || fail "Escape on the title did not end the game: $reply"
exec {to_game}>&-
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "the game exited with $status"
if grep -E '^(assets|scene|director):' "$work/err"; then fail "the game logged errors"; fi
echo "a whole game on the instant path with the mouse, from the title back to it"
