#!/usr/bin/env bash
# The translators' files: the template is what the code's marked strings give, and every
# language's file is well formed, holds every string of the template and leaves none
# untranslated or fuzzy.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
status=0

"$root/scripts/update-pot" --check || status=1

shopt -s nullglob
files=(po/*.po)
if [ "${#files[@]}" -eq 0 ]; then
  echo "translations: no po/*.po files" >&2
  exit 1
fi
for po in "${files[@]}"; do
  if ! stats="$(msgfmt --check --statistics -o /dev/null "$po" 2>&1)"; then
    echo "$po: msgfmt --check failed: $stats" >&2
    status=1
    continue
  fi
  if grep -qE 'untranslated|fuzzy' <<<"$stats"; then
    echo "$po: not finished: $stats" >&2
    status=1
  fi
  if ! msgcmp --use-untranslated "$po" po/gumdrop.pot >/dev/null 2>&1; then
    echo "$po: lacks strings of po/gumdrop.pot (merge it with msgmerge):" >&2
    msgcmp "$po" po/gumdrop.pot >&2
    status=1
  fi
done
exit "$status"
