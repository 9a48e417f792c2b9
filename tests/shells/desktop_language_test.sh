#!/usr/bin/env bash
# The desktop window under a real X server with a French locale and a new player: the mold
# chooser's caption in French, and its voice, which the desktop turns on for a new player;
# --no-voice turns it off.
# Usage: desktop_language_test.sh GUMDROP ASSETS. Exits 77 (skipped) when Xvfb, jq or the baked
# package is missing.
set -uo pipefail
game=$1 assets=$2

# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need jq
[ -f "$assets/fr/strings.txt" ] || skip "no baked package with languages at $assets"
start_xvfb
fail_log=$work/err

script=$work/to-molds.gd
cat >"$script" <<'GD'
wait 5.1
tapnode frame=bt_start.png
frames 1
wait 0.7
tapnode frame=bt_fromscratch.png
frames 2
scene
find type=Label
sounds
settings
quit
GD

run() {
  local data=$1
  shift
  # A game left at a cooking step comes back to it; every run here starts at the title.
  rm -f "$data/saved-game.txt"
  env -u LC_ALL -u LC_MESSAGES LANG=fr_FR.UTF-8 SDL_AUDIODRIVER=dummy \
    "$game" --size 640x960 --seed 1 --data "$data" --assets "$assets" --script "$script" "$@" \
    >"$work/out" 2>"$work/err" || fail "the game failed ($*)"
  mapfile -t answers <"$work/out"
  [ "${#answers[@]}" -ge 4 ] || fail "the script did not answer: $(cat "$work/out")"
}

run "$work/new"
jq -e '.scene == "LayerShape"' <<<"${answers[0]}" >/dev/null || fail "no mold chooser: ${answers[0]}"
jq -e '.nodes[0].text == "Choisis ton moule !"' <<<"${answers[1]}" >/dev/null ||
  fail "the caption is not French: ${answers[1]}"
jq -e '[.sounds[] | select(.op == "voice")] | map({file, lang}) == [{"file": "say-choose-your-mold.mp3", "lang": "fr"}]' \
  <<<"${answers[2]}" >/dev/null || fail "the caption was not spoken once in French: ${answers[2]}"
jq -e '.settings.speak_captions == true' <<<"${answers[3]}" >/dev/null ||
  fail "the voice is not on for a new player: ${answers[3]}"

run "$work/new" --no-voice
jq -e '[.sounds[] | select(.op == "voice")] == []' <<<"${answers[2]}" >/dev/null ||
  fail "--no-voice still spoke: ${answers[2]}"
jq -e '.settings.speak_captions == false' <<<"${answers[3]}" >/dev/null ||
  fail "--no-voice did not turn the voice off: ${answers[3]}"
echo "ok"
