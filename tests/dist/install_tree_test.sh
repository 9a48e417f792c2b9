#!/usr/bin/env bash
# The installed tree. Usage: install_tree_test.sh BUILD BINDIR PACKAGEDIR
# `cmake --install` into a scratch prefix lays out the game, its package with the font and the
# font's licence, the desktop entry, the icons in their sizes, the metainfo, the man page and the
# copyright file; desktop-file-validate and appstreamcli accept the entry and the metainfo; and
# the tree, moved elsewhere, plays headless from its own package, while --assets still wins.
# Exits 77 (skipped) when a validator is missing, saying why.
set -uo pipefail
build=$1 bindir=$2 packagedir=$3

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
for tool in desktop-file-validate appstreamcli python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 || fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
# Wherever the tree lies, it finds its package.
mv "$work/first" "$work/tree"
tree=$work/tree

for f in "$bindir/gumdrop" "$packagedir/Graphics.plist" "$packagedir/music.mp3" "$packagedir/MarketFelt.ttf" \
  "$packagedir/MarketFelt-LICENSE.txt" share/applications/org.gumdrop.gumdrop.desktop \
  share/metainfo/org.gumdrop.gumdrop.metainfo.xml share/man/man6/gumdrop.6.gz share/doc/gumdrop/copyright; do
  [ -s "$tree/$f" ] || fail "$f is not installed"
done
[ -x "$tree/$bindir/gumdrop" ] || fail "the game is not executable"
# Each icon is a PNG of its folder's size.
for size in 16 32 48 64 128 256; do
  icon=$tree/share/icons/hicolor/${size}x${size}/apps/gumdrop.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
grep -q '^License: Expat' "$tree/share/doc/gumdrop/copyright" || fail "the copyright file does not give the game's licence"
grep -q 'SIL Open Font License' "$tree/share/doc/gumdrop/copyright" || fail "the copyright file does not give the font's licence"
grep -q 'Copyright: Copyright (c) .*SIL International' "$tree/share/doc/gumdrop/copyright" ||
  fail "the copyright file lacks the font's copyright notice"
zcat "$tree/share/man/man6/gumdrop.6.gz" | grep -q 'no\\-quit' || fail "the man page does not list the options"

desktop-file-validate "$tree/share/applications/org.gumdrop.gumdrop.desktop" || fail "desktop-file-validate rejects the entry"
appstreamcli validate --no-net "$tree/share/metainfo/org.gumdrop.gumdrop.metainfo.xml" || fail "appstreamcli rejects the metainfo"

# Played from the tree without --assets: the title comes, with its pictures.
cat >"$work/title.gd" <<'SCRIPT'
wait 7
scene
log
SCRIPT
"$tree/$bindir/gumdrop" --headless --data "$work/data" --script "$work/title.gd" >"$work/out" 2>"$work/err" ||
  fail "the installed game stopped with $?: $(tail -n 5 "$work/err")"
grep -q '"scene": *"PreMenu"' "$work/out" || fail "the installed game did not reach the title: $(cat "$work/out")"
grep -q 'Got here' "$work/out" || fail "the log query lacks the title's trace line"
grep -q 'assets:' "$work/err" && fail "the installed game misses files of its package: $(grep -m 3 'assets:' "$work/err")"
# --assets wins over the installed package.
mkdir "$work/empty"
"$tree/$bindir/gumdrop" --headless --data "$work/data2" --assets "$work/empty" --script "$work/title.gd" >/dev/null 2>"$work/err2"
grep -q 'assets: missing file' "$work/err2" || fail "--assets did not replace the installed package"
echo "the installed tree is complete, validates and plays from its own package"
