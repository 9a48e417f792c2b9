# shellcheck shell=bash
# Sourced by the window tests: a private X server (Xvfb) and what every such test needs around
# it. A missing tool or a server that does not start is a skip (status 77), never a failure,
# since a build machine without X still runs the rest of the suite.
#   need TOOL...          skips unless Xvfb and each TOOL are installed
#   start_xvfb            starts the server on a 1280x1024 screen and exports its DISPLAY
#   track PID             kills PID at exit if it still runs
#   wait_for FILE PATTERN PID   waits until FILE holds a line matching PATTERN while PID lives
#   window_id             the game's visible window, once it is there
#   capture WID           the window's picture, as $work/window.png
#   expect_picture FRAME  fails unless $work/window.png is FRAME (a PNG of 640x960) pixel for pixel
#   click_mutes_music WID X Y DATA   clicks window point (X, Y), the title's music button, and
#                         fails unless the settings in DATA go from music on to muted
#   escape_quits PID      presses Escape (on the title screen) and fails unless PID ends with 0
# $work is a scratch folder removed at exit; fail tails $fail_log when the caller sets it.

skip() { echo "skipped: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [ -n "${fail_log:-}" ] && [ -s "$fail_log" ] && tail -n 8 "$fail_log"
  exit 1
}
need() {
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

work=$(mktemp -d)
# A candy kept on Done lands here, never in the tester's own pictures.
export XDG_PICTURES_DIR="$work/pictures"
pids=()
track() { pids+=("$1"); }
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  track $!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  # The desktop game plays into no device unless a test asks for one.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}

wait_for() {
  local file=$1 pattern=$2 pid=$3
  for _ in $(seq 600); do
    grep -q "$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

window_id() {
  timeout 20 xdotool search --sync --onlyvisible --name '^Gumdrop$' | head -n 1
}

capture() {
  sleep 0.5
  import -window "$1" "$work/window.png" || fail "could not capture the window"
}

expect_picture() {
  local size diff
  size=$(identify -format '%wx%h' "$work/window.png")
  [ "$size" = 640x960 ] || fail "the window's picture is $size, not 640x960"
  diff=$(compare -metric AE \( "$work/window.png" -alpha off \) \( "$1" -alpha off \) null: 2>&1)
  [ "$diff" = 0 ] || fail "$diff pixels of the window differ from the headless frame"
}

click_mutes_music() {
  local wid=$1 x=$2 y=$3 settings=$4/settings.txt
  grep -q 'mute_music.*false' "$settings" || fail "music is not on at first: $(cat "$settings")"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  for _ in $(seq 100); do
    grep -q 'mute_music.*true' "$settings" && break
    sleep 0.05
  done
  grep -q 'mute_music.*true' "$settings" || fail "the click did not reach the music button"
}

escape_quits() {
  local pid=$1 status
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "Escape on the title screen did not quit"
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || fail "the game exited with $status after Escape"
}
