#!/usr/bin/env bash
# Plays a demo script headless and fails when the engine logged a missing or broken asset, or
# when the game played a sound the package does not hold.
#   check_demo_assets.sh GUMDROP ASSETS_DIR SCRIPT
set -euo pipefail
exe=$1 assets=$2 script=$(readlink -f "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The demo, then the sounds it left unasked; the demo's own includes stay beside it.
printf 'include %s\nsounds\n' "$script" >play.gd
"$exe" --headless --assets "$assets" --data "$work/data" --script play.gd >answers.jsonl 2>log.txt

status=0
if grep -E 'missing|assets:|cannot|malformed|invalid' log.txt; then
  echo "the demo logged asset problems (above)"
  status=1
fi
played=$(grep -o '"file":"[^"]*"' answers.jsonl | sed 's/"file":"//; s/"$//' | sort -u)
for f in $played; do
  case $f in demo-shots/*) continue ;; esac
  if [ ! -f "$assets/$f" ]; then
    echo "played $f, which the package does not hold"
    status=1
  fi
done
[ -n "$played" ] || { echo "the demo played no sound at all"; status=1; }
exit $status
