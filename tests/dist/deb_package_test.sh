#!/usr/bin/env bash
# The Debian package. Usage: deb_package_test.sh BUILD BINDIR PACKAGEDIR
# CPack makes the .deb from this build; its dependencies come from dpkg-shlibdeps; lintian finds
# no error in it; unpacked into a scratch root, it plays headless from the title to the path
# choice with its own package, and its copyright file gives both licences.
# Exits 77 (skipped) when cpack, dpkg-deb or lintian is missing, saying why.
set -uo pipefail
build=$1 bindir=$2 packagedir=$3

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/dist/GumdropDeb.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || fail "cpack failed: $(tail -n 5 "$work/cpack.log")"
deb=$(ls "$work"/out/gumdrop_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no gumdrop_*.deb: $(tail -n 5 "$work/cpack.log")"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpng16-16; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian reports errors: $(grep '^E:' "$work/lintian.log" | head -n 5)"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack the package"
copyright=$root/usr/share/doc/gumdrop/copyright
grep -q '^License: Expat' "$copyright" && grep -q 'SIL Open Font License' "$copyright" ||
  fail "the package's copyright file lacks a licence"
cat >"$work/play.gd" <<'SCRIPT'
wait 7
scene
tapnode frame=bt_start.png
frames 1
wait 1
scene
SCRIPT
"$root/usr/$bindir/gumdrop" --headless --data "$work/data" --script "$work/play.gd" >"$work/answers" 2>"$work/err" ||
  fail "the unpacked game stopped with $?: $(tail -n 5 "$work/err")"
scenes=$(grep -o '"scene": *"[A-Za-z]*"' "$work/answers" | tr -d ' ' | tr '\n' ' ')
[ "$scenes" = '"scene":"PreMenu" "scene":"LayerType" ' ] || fail "the unpacked game went through $scenes: $(tail -n 3 "$work/err")"
grep -q 'assets:' "$work/err" && fail "the unpacked game misses files of its package: $(grep -m 3 'assets:' "$work/err")"
[ -f "$root/usr/$packagedir/MarketFelt-LICENSE.txt" ] || fail "the font's licence is not beside the game"
echo "$(basename "$deb"): lintian finds no error, and it plays unpacked from the title to the path choice"
