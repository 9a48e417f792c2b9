#!/usr/bin/env bash
# The desktop game in a real X server (Xvfb). Usage: desktop_window_test.sh MODE GUMDROP ASSETS
#   shot   the window's picture during `hold` equals the headless `shot` of the same script
#   click  a mouse click on the title's music button reaches the game; Escape then quits it
#   fullscreen  the same with --fullscreen: the window covers the screen, the picture letterboxed
#   focus  losing the focus sends the game to the background (its music pauses), regaining it
#          brings it back
#   audio  with SDL's disk audio driver, the samples after the music starts are not silent,
#          and they are silent when the music is muted
#   gate   a new player's window has the parental gate on: the rate link asks its question and
#          opens nothing
# Exits 77 (skipped) when Xvfb or a tool is missing, saying why.
set -uo pipefail
mode=$1 game=$2 assets=$3

# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need xdotool import compare python3
start_xvfb

# Before the package is baked the game runs on an empty one: pictures are missing, rules are not.
if [ ! -d "$assets" ] && [ "$mode" != audio ]; then
  assets=$work/empty-package
  mkdir -p "$assets"
fi

case $mode in
shot)
  cat >"$work/script.gd" <<SCRIPT
wait 6.5
shot $work/frame.png
hold 4
SCRIPT
  "$game" --size 640x960 --seed 7 --data "$work/data-window" --assets "$assets" \
    --script "$work/script.gd" >"$work/window.out" 2>"$work/window.err" &
  pid=$!
  track "$pid"
  wait_for "$work/window.out" '"shot"' "$pid" || fail "the scripted window run did not reach its shot: $(tail -n 5 "$work/window.err")"
  wid=$(window_id) || fail "no window titled Gumdrop"
  capture "$wid"
  "$game" --headless --size 640x960 --seed 7 --data "$work/data-headless" --assets "$assets" \
    --script "$work/script.gd" >/dev/null 2>"$work/headless.err" || fail "headless run failed: $(tail -n 5 "$work/headless.err")"
  expect_picture "$work/frame.png"
  wait "$pid" || fail "the scripted window run exited with $?"
  echo "the window shows the headless frame exactly"
  ;;
click | fullscreen)
  if [ "$mode" = click ]; then
    size=(--size 640x960)
    # The music button: design point (518, 160) of the title screen, y from the top on 640x960.
    at=(518 800)
  else
    size=(--fullscreen)
    # On the 1280x1024 screen the 640x960 picture is 682x1024, centred: the bars are 299 wide.
    at=($((299 + 518 * 682 / 640)) $((800 * 1024 / 960)))
  fi
  "$game" --verbose "${size[@]}" --seed 7 --data "$work/data" --assets "$assets" >"$work/out" 2>"$work/err" &
  pid=$!
  track "$pid"
  wait_for "$work/err" 'Got here' "$pid" || fail "the title screen did not come: $(tail -n 5 "$work/err")"
  sleep 1.5
  wid=$(window_id) || fail "no window titled Gumdrop"
  if [ "$mode" = fullscreen ]; then
    geometry=$(xdotool getwindowgeometry "$wid" | tr -d '\n')
    [[ $geometry == *"Position: 0,0"*"Geometry: 1280x1024"* ]] || fail "the window does not cover the screen: $geometry"
  fi
  click_mutes_music "$wid" "${at[@]}" "$work/data"
  escape_quits "$pid"
  echo "the click muted the music and Escape quit cleanly"
  ;;
focus)
  [ -f "$assets/music.mp3" ] || skip "no baked package with music.mp3 at $assets"
  # Loud 16-bit samples of the disk audio file between two byte offsets.
  loud_between() {
    python3 - "$work/focus.raw" "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]) // 2 * 2 : int(sys.argv[3]) // 2 * 2]
print(sum(1 for s in struct.unpack("<%dh" % (len(data) // 2), data) if abs(s) > 500))
PY
  }
  at() { stat -c %s "$work/focus.raw"; }
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/focus.raw" \
    "$game" --verbose --size 640x960 --seed 7 --data "$work/data" --assets "$assets" >"$work/out" 2>"$work/err" &
  pid=$!
  track "$pid"
  wait_for "$work/err" 'Got here' "$pid" || fail "the title screen did not come: $(tail -n 5 "$work/err")"
  wid=$(window_id) || fail "no window titled Gumdrop"
  root=$(xdotool search --maxdepth 0 --name '' | head -n 1)
  xdotool windowfocus "$wid"
  sleep 1
  a=$(at)
  sleep 1
  b=$(at)
  xdotool windowfocus "$root"  # the window loses the focus: the game goes to the background
  sleep 0.5
  c=$(at)
  sleep 1.5
  d=$(at)
  xdotool windowfocus "$wid"  # and comes back
  sleep 0.5
  e=$(at)
  sleep 1
  f=$(at)
  on=$(loud_between "$a" "$b") away=$(loud_between "$c" "$d") back=$(loud_between "$e" "$f")
  [ "$on" -gt 1000 ] || fail "only $on loud samples before the focus went away"
  [ "$away" = 0 ] || fail "$away loud samples while the window had no focus"
  [ "$back" -gt 1000 ] || fail "only $back loud samples after the focus came back"
  kill -0 "$pid" 2>/dev/null || fail "the game quit"
  echo "the music pauses while the window has no focus and plays on when it returns"
  ;;
audio)
  [ -f "$assets/music.mp3" ] || skip "no baked package with music.mp3 at $assets"
  # Loud 16-bit samples in the last half second written.
  tail_loud() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
tail = data[-(44100 * 2 * 2 // 2):]
samples = struct.unpack("<%dh" % (len(tail) // 2), tail[: len(tail) // 2 * 2])
print(sum(1 for s in samples if abs(s) > 500))
PY
  }
  run() {
    local name=$1 first=$2
    printf '%s\nwait 6.5\nsounds\nhold 2.5\n' "$first" >"$work/$name.gd"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
      "$game" --size 640x960 --seed 7 --data "$work/data-$name" --assets "$assets" \
      --script "$work/$name.gd" >"$work/$name.out" 2>"$work/$name.err" || fail "$name run failed: $(tail -n 5 "$work/$name.err")"
  }
  run music "# music on"
  grep -q '"op": *"music"' "$work/music.out" || fail "the title did not start the music: $(cat "$work/music.out")"
  loud=$(tail_loud "$work/music.raw")
  [ "$loud" -gt 1000 ] || fail "only $loud loud samples after the music started"
  run muted "set mute_music bool true"
  quiet=$(tail_loud "$work/muted.raw")
  [ "$quiet" = 0 ] || fail "$quiet loud samples with the music muted"
  echo "music is heard ($loud loud samples) and muted music is silent"
  ;;
gate)
  cat >"$work/script.gd" <<SCRIPT
wait 5.5
settings
tapnode file=RateUs.png
frames 2
find name=gateQuestion
links
SCRIPT
  "$game" --size 640x960 --seed 7 --data "$work/data" --assets "$assets" --script "$work/script.gd" \
    >"$work/out" 2>"$work/err" || fail "the scripted window run failed: $(tail -n 5 "$work/err")"
  python3 - "$work/out" <<'CHECK' || fail "$(cat "$work/out")"
import json, sys
settings, found, links = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")][:3]
assert settings["settings"].get("parental_gate") is True, "the gate is off"
assert [n.get("text", "").startswith("What is ") for n in found["nodes"]] == [True], "no question"
assert links["links"] == [], "a link opened"
CHECK
  echo "a new player's window asks its question before the store link"
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
