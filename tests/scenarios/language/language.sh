#!/usr/bin/env bash
# Changes the language to Russian and back through the main menu's language
# chooser, in two runs that share one documents folder, and checks the
# language stored after each.
#
# Usage: language.sh ZENDRA SCRIPTS_DIR OUT_DIR
set -euo pipefail
zendra=$1
scripts=$2
out=$3
rm -rf "$out"
mkdir -p "$out/documents"

stored_language() {
  python3 - "$out/documents/options.cfg" <<'PY'
import sys
import xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).getroot().findtext("language", ""))
PY
}

run() {
  local script=$1 expected=$2
  local log="$out/${script%.script}.log"
  "$zendra" --headless --script "$scripts/$script" --out "$out" --documents "$out/documents" 2> "$log" \
    || { echo "zendra exited with $? on $script"; cat "$log"; exit 1; }
  local got
  got=$(stored_language)
  [ "$got" = "$expected" ] || { echo "after $script the stored language is '$got', not '$expected'"; exit 1; }
}

run to_russian.script ru
run to_english.script en
for shot in 01-menu-en.png 02-chooser-en.png 03-menu-ru.png 04-menu-ru-next-run.png 05-chooser-ru.png \
            06-menu-en.png; do
  [ -s "$out/$shot" ] || { echo "no screenshot $shot"; exit 1; }
done
# The chooser lists every offered language by its own name, in order.
for dump in 02-chooser-en.txt 05-chooser-ru.txt; do
  python3 - "$out/$dump" <<'PY'
import re, sys
names = re.findall(r'group "language_(\w+)"', open(sys.argv[1], encoding="utf-8").read())
want = ["en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"]
if names != want:
    sys.exit(f"{sys.argv[1]}: buttons {names}, not {want}")
PY
done
# After each change the menu is on screen again and the chooser is gone.
for dump in 03-menu-ru.txt 06-menu-en.txt; do
  grep -q 'group "scenes.mainmenu" .* visible' "$out/$dump" || { echo "$dump: the menu is not on screen"; exit 1; }
  if grep -q 'chooselanguage' "$out/$dump"; then echo "$dump: the chooser is still open"; exit 1; fi
done
echo "language: Russian and back"
