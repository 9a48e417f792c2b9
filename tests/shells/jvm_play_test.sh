#!/usr/bin/env bash
# A play-through (jvm_shell/CLASS.java) on a real JVM against libgumdrop.so at two pixels per
# point: JvmInstantTest the instant path to the hand-over, JvmGameTest a whole game from scratch.
# It fails when a check fails, the game logs an error or the display density was not applied.
# Arguments: CLASS javac java LIBRARY_DIR ACTIVITY_SOURCES TEST_SOURCES
set -euo pipefail
class=$1 javac=$2 java=$3 libdir=$4 activity=$5 tests=$6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$javac" -d "$work/classes" "$activity/org/gumdrop/GameActivity.java" "$tests/JvmPlay.java" "$tests/$class.java"
mkdir -p "$work/data"
GUMDROP_FIXED_STEP=1 GUMDROP_CSF=2 GUMDROP_SEED=7 GUMDROP_DATA="$work/data" \
  "$java" -Djava.awt.headless=true -Djava.library.path="$libdir" -cp "$work/classes" "$class" 2>&1 |
  tee "$work/out"
if grep -E '^(assets|scene|director|settings):' "$work/out"; then
  echo "the game logged errors"
  exit 1
fi
# On 1280 x 1920 pixels at two per point the design space is not scaled.
grep -q "INNNER LAYER SCALE : 1.000000" "$work/out" || { echo "the display density was not applied"; exit 1; }
