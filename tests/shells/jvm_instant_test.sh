#!/usr/bin/env bash
# The instant path to the hand-over on a real JVM against libgumdrop.so, at two pixels per point.
# Arguments: javac java LIBRARY_DIR ACTIVITY_SOURCES TEST_SOURCES
set -euo pipefail
javac=$1 java=$2 libdir=$3 activity=$4 tests=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$javac" -d "$work/classes" "$activity/org/gumdrop/GameActivity.java" "$tests/JvmInstantTest.java"
mkdir -p "$work/data"
GUMDROP_FIXED_STEP=1 GUMDROP_CSF=2 GUMDROP_DATA="$work/data" \
  "$java" -Djava.library.path="$libdir" -cp "$work/classes" JvmInstantTest 2>&1 | tee "$work/out"
# The density took effect: on 1280 x 1920 pixels at two per point the design space is not scaled.
grep -q "INNNER LAYER SCALE : 1.000000" "$work/out" || { echo "the display density was not applied"; exit 1; }
