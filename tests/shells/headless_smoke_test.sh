#!/bin/sh
# The real program with --headless hosts the real game: the first scene is on stage after one
# frame, and a bad option is refused with status 2 before anything starts.
# usage: headless_smoke_test.sh GUMDROP_EXECUTABLE
set -u
exe=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$exe" --headless --size 0x960 2>/dev/null
status=$?
if [ "$status" -ne 2 ]; then
  echo "a bad option gave status $status, not 2"
  exit 1
fi

out=$(printf 'frames 1\nscene\n' | "$exe" --data "$data" --headless 2>/dev/null)
status=$?
if [ "$status" -ne 0 ]; then
  echo "the headless game exited with status $status"
  exit 1
fi
case $out in
  '{"scene":"PreIntro",'*) ;;
  *)
    echo "unexpected answer: $out"
    exit 1
    ;;
esac
