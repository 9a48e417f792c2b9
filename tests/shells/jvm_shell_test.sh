#!/usr/bin/env bash
# Compiles the Java side and a driver program, then runs it on a real JVM against libgumdrop.so;
# its frames are compared with the headless driver's shots of the same frames.
# Arguments: javac java LIBRARY_DIR ACTIVITY_SOURCES TEST_SOURCES STORE_URL MAKER_URL GUMDROP PROBE_DIR
set -euo pipefail
javac=$1 java=$2 libdir=$3 activity=$4 tests=$5 store=$6 maker=$7 gumdrop=$8 probedir=$9

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
libpath="$libdir:$probedir"
"$javac" -d "$work/classes" "$activity/org/gumdrop/GameActivity.java" "$tests/JvmShellTest.java" \
  "$tests/SoundProbe.java" "$tests/JvmPlay.java" "$tests/jvm_lifecycle_test.java"

# The frames the JVM run compares its copies with: the same seed, size and frame numbers.
printf 'frames 100\nshot %s/shot-100.png\nframes 300\nshot %s/shot-400.png\n' "$work" "$work" |
  "$gumdrop" --headless --size 640x960 --seed 7 --data "$work/data-headless" --script - >/dev/null

mkdir -p "$work/data" "$work/data-bare"
GUMDROP_FIXED_STEP=1 GUMDROP_SEED=7 GUMDROP_DATA="$work/data" \
  "$java" -Djava.awt.headless=true -Djava.library.path="$libpath" -cp "$work/classes" \
  JvmShellTest "$store" "$maker" "$work/shot-100.png" "$work/shot-400.png" || exit 1

# A start after the end, a turned surface, and input from a second thread, each in a JVM of its own.
for case in restart turn threads; do
  rm -rf "$work/data-$case"
  mkdir -p "$work/data-$case"
  GUMDROP_FIXED_STEP=1 GUMDROP_SEED=7 GUMDROP_DATA="$work/data-$case" \
    "$java" -Djava.awt.headless=true -Djava.library.path="$libpath" -cp "$work/classes" \
    jvm_lifecycle_test "$case" "$maker" || exit 1
done

# The same library under an activity class that has neither openURL nor the sound methods.
"$javac" -d "$work/bare" "$tests/nolink/org/gumdrop/GameActivity.java" "$tests/JvmNoLinkTest.java" \
  "$tests/SoundProbe.java"
GUMDROP_FIXED_STEP=1 GUMDROP_DATA="$work/data-bare" \
  "$java" -Djava.library.path="$libpath" -cp "$work/bare" JvmNoLinkTest
