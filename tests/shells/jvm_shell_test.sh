#!/usr/bin/env bash
# Compiles the Java side and a driver program, then runs it on a real JVM against libgumdrop.so.
# Arguments: javac java LIBRARY_DIR ACTIVITY_SOURCES TEST_SOURCES STORE_URL MAKER_URL
set -euo pipefail
javac=$1 java=$2 libdir=$3 activity=$4 tests=$5 store=$6 maker=$7

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$javac" -d "$work/classes" "$activity/org/gumdrop/GameActivity.java" "$tests/JvmShellTest.java"

mkdir -p "$work/data" "$work/data-nolink"
GUMDROP_FIXED_STEP=1 GUMDROP_DATA="$work/data" \
  "$java" -Djava.library.path="$libdir" -cp "$work/classes" JvmShellTest "$store" "$maker" || exit 1

# The same library under an activity class that lacks openURL.
"$javac" -d "$work/nolink" "$tests/nolink/org/gumdrop/GameActivity.java" "$tests/JvmNoLinkTest.java"
GUMDROP_FIXED_STEP=1 GUMDROP_DATA="$work/data-nolink" \
  "$java" -Djava.library.path="$libdir" -cp "$work/nolink" JvmNoLinkTest
