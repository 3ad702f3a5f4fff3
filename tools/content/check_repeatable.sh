#!/usr/bin/env bash
# Runs every generator twice and compares the checksums of all the files in
# the manifest: a generator that gives different bytes on a rerun is named.
#
# Usage: bash tools/content/check_repeatable.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
assets="$here/../../assets"
sums() { (cd "$assets" && xargs -d '\n' sha256sum < "$here/manifest.txt"); }
bash "$here/make_all.sh" > /dev/null
first="$(sums)"
bash "$here/make_all.sh" > /dev/null
second="$(sums)"
if [ "$first" = "$second" ]; then
  echo "check_repeatable: $(wc -l < "$here/manifest.txt") files identical on both runs"
else
  echo "check_repeatable: files that changed between runs:"
  diff <(echo "$first") <(echo "$second") | grep '^>' | awk '{print "  " $3}'
  exit 1
fi
