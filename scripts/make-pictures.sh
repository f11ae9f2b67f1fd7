#!/usr/bin/env bash
# Draws the README's pictures from the program itself: the sample directory,
# a script of keys, and the screen that waits for the next key.
#   scripts/make-pictures.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(cd "$(dirname "$0")/.." && pwd)/doc/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
"$build/tools/eqls-rec/eqls-rec" build "$(dirname "$0")/../sample/profiles.csv" --year 98 --out "$work"
cd "$work"
# snap NAME KEY...; ROWS=N makes the display N rows high.
snap() { "$build/tools/snapshot/eqls-snapshot" ${ROWS:+--rows=$ROWS} "$out/$1.svg" "${@:2}"; }
snap main-menu Space
snap name-browser Space 1 N PgDn Down Down
snap data-card Space 1 N L u k a s Space B r u n n e r Enter
snap listing Space 2 M a l a y s i a Enter
ROWS=24 snap listing-24-rows Space 2 M a l a y s i a Enter
# The site's card and search, from headless chromium (scripts/install-deps.sh test).
node "$out/../../tests/web/pictures.mjs" "$build/tools/eqls-rec/eqls-rec" "$out"
