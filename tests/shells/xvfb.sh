# shellcheck shell=bash
# Sourced by the window tests: a private X server (Xvfb) and what every such test needs around
# it. A missing tool or a server that does not start is a skip (status 77), never a failure,
# since a build machine without X still runs the rest of the suite.
#   need TOOL...          skips unless Xvfb and each TOOL are installed
#   start_xvfb            starts the server on a 1280x1024 screen and exports its DISPLAY
#   track PID             kills PID at exit if it still runs
#   wait_for FILE PATTERN PID   waits until FILE holds a line matching PATTERN while PID lives
#   window_id             the game's visible window, once it is there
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
