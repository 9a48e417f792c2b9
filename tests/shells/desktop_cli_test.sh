#!/usr/bin/env bash
# The desktop game's own options in a real X server (Xvfb). Usage: desktop_cli_test.sh GUMDROP ASSETS VERSION
#   --help lists every option (--headless among them) and exits 0; --version prints the
#   project's version; an unknown option gives the usage and status 2; by default the screens'
#   trace lines stay off standard error, --verbose prints them; with --no-quit, Escape on the
#   title leaves the game on the title, and closing the window still quits cleanly; the window
#   carries the game's icon.
# Exits 77 (skipped) when Xvfb or a tool is missing, saying why.
set -uo pipefail
game=$1 assets=$2 version=$3

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

out=$("$game" --help) || fail "--help exited with $?"
for option in --size --fullscreen --data --assets --seed --script --player-input --verbose --no-quit \
  --headless --csf --help --version; do
  grep -q -- "$option" <<<"$out" || fail "--help does not list $option"
done
out=$("$game" --version) || fail "--version exited with $?"
[ "$out" = "gumdrop $version" ] || fail "--version printed '$out', not 'gumdrop $version'"
err=$("$game" --no-such-option 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] || fail "an unknown option exited with $status, not 2"
grep -q -- "--no-such-option" <<<"$err" && grep -q "usage:" <<<"$err" || fail "an unknown option did not show the usage: $err"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
export SDL_AUDIODRIVER=dummy
[ -d "$assets" ] || { assets=$work/empty-package; mkdir -p "$assets"; }

# Waits until FILE holds a line matching PATTERN, while process PID lives.
wait_for() {
  local pid=$1 file=$2 pattern=$3
  for _ in $(seq 600); do
    grep -q "$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
window() { timeout 20 xdotool search --sync --onlyvisible --name '^Gumdrop$' | head -n 1; }

# Quiet: the same start, past the logos to the title screen, without --verbose.
"$game" --size 320x480 --seed 7 --data "$work/quiet" --assets "$assets" 2>"$work/quiet.err" &
pid=$!
pids+=($pid)
window >/dev/null || fail "no window titled Gumdrop"
sleep 8
kill -0 "$pid" 2>/dev/null || fail "the quiet game stopped: $(tail -n 5 "$work/quiet.err")"
kill -TERM "$pid"
wait "$pid" || fail "the quiet game exited with $? when asked to close"
grep -q -e 'Got here' -e 'NEW POS' -e 'INNNER LAYER SCALE' "$work/quiet.err" &&
  fail "trace lines on standard error without --verbose: $(head -n 3 "$work/quiet.err")"

# Verbose, and Back on the title does not quit.
"$game" --verbose --no-quit --size 320x480 --seed 7 --data "$work/kept" --assets "$assets" 2>"$work/kept.err" &
pid=$!
pids+=($pid)
wait_for "$pid" "$work/kept.err" 'Got here' || fail "--verbose did not print the title's trace line: $(tail -n 5 "$work/kept.err")"
grep -q 'NEW POS' "$work/kept.err" || fail "--verbose did not print the logos' trace lines"
wid=$(window) || fail "no window titled Gumdrop"
if [ -f "$assets/gumdrop-icon.png" ] && command -v xprop >/dev/null; then
  xprop -id "$wid" _NET_WM_ICON | head -n 1 | grep -q 'Icon (128 x 128)' || fail "the window has not the game's icon"
fi
xdotool windowfocus "$wid" key Escape
sleep 0.5
xdotool key BackSpace
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "Back on the title quit the game despite --no-quit"
window >/dev/null || fail "the window went away after Back with --no-quit"
# The window's close button: SDL reports a terminated process the same way, as a quit request.
kill -TERM "$pid"
wait "$pid" || fail "the game exited with $? when its window was closed"
echo "help, version, a bad option, quiet and verbose logs, and --no-quit all behave"
