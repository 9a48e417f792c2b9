#!/usr/bin/env bash
# A whole game on the from-scratch path on a real JVM against libgumdrop.so, at two pixels per
# point. Arguments: javac java LIBRARY_DIR ACTIVITY_SOURCES TEST_SOURCES
set -euo pipefail
javac=$1 java=$2 libdir=$3 activity=$4 tests=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$javac" -d "$work/classes" "$activity/org/gumdrop/GameActivity.java" "$tests/JvmGameTest.java"
mkdir -p "$work/data"
GUMDROP_FIXED_STEP=1 GUMDROP_CSF=2 GUMDROP_SEED=7 GUMDROP_DATA="$work/data" \
  "$java" -Djava.awt.headless=true -Djava.library.path="$libdir" -cp "$work/classes" JvmGameTest 2>&1 |
  tee "$work/out"
if grep -E '^(assets|scene|director|settings):' "$work/out"; then
  echo "the game logged errors"
  exit 1
fi
