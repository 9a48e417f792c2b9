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

# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need xdotool
start_xvfb
[ -d "$assets" ] || { assets=$work/empty-package; mkdir -p "$assets"; }


# Quiet: the same start, past the logos to the title screen, without --verbose.
"$game" --size 320x480 --seed 7 --data "$work/quiet" --assets "$assets" 2>"$work/quiet.err" &
pid=$!
track "$pid"
window_id >/dev/null || fail "no window titled Gumdrop"
sleep 8
kill -0 "$pid" 2>/dev/null || fail "the quiet game stopped: $(tail -n 5 "$work/quiet.err")"
kill -TERM "$pid"
wait "$pid" || fail "the quiet game exited with $? when asked to close"
grep -q -e 'Got here' -e 'NEW POS' -e 'INNNER LAYER SCALE' "$work/quiet.err" &&
  fail "trace lines on standard error without --verbose: $(head -n 3 "$work/quiet.err")"

# Verbose, and Back on the title does not quit.
"$game" --verbose --no-quit --size 320x480 --seed 7 --data "$work/kept" --assets "$assets" 2>"$work/kept.err" &
pid=$!
track "$pid"
wait_for "$work/kept.err" 'Got here' "$pid" || fail "--verbose did not print the title's trace line: $(tail -n 5 "$work/kept.err")"
grep -q 'NEW POS' "$work/kept.err" || fail "--verbose did not print the logos' trace lines"
wid=$(window_id) || fail "no window titled Gumdrop"
if [ -f "$assets/gumdrop-icon.png" ] && command -v xprop >/dev/null; then
  icon=$(xprop -id "$wid" _NET_WM_ICON 2>&1)
  [[ $icon == *"Icon (128 x 128)"* ]] || fail "the window has not the game's icon: ${icon:0:200}"
fi
xdotool windowfocus "$wid" key Escape
sleep 0.5
xdotool key BackSpace
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "Back on the title quit the game despite --no-quit"
window_id >/dev/null || fail "the window went away after Back with --no-quit"
# The window's close button: SDL reports a terminated process the same way, as a quit request.
kill -TERM "$pid"
wait "$pid" || fail "the game exited with $? when its window was closed"
echo "help, version, a bad option, quiet and verbose logs, and --no-quit all behave"
