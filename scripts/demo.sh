#!/usr/bin/env bash
# Makes the sample directory's record files and starts eqls on them.
# Usage: scripts/demo.sh BUILD_DIR   (a build with eqls and eqls-rec in it)
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
eqls="$build/eqls"
rec="$build/tools/eqls-rec/eqls-rec"
data="$build/sample-data"

for program in "$eqls" "$rec"; do
    if [ ! -x "$program" ]; then
        echo "demo: $program is missing; build first (make release)" >&2
        exit 1
    fi
done

mkdir -p "$data"
"$rec" build "$root/sample/profiles.csv" --year 98 --out "$data"
echo "demo: the sample directory is in $data (mas98.rec, sub98.rec)"

if [ ! -t 0 ] || [ ! -t 1 ]; then
    echo "demo: not on a terminal, so eqls is not started; in a terminal run:" >&2
    echo "  cd $data && $eqls 98" >&2
    exit 1
fi
cd "$data"
exec "$eqls" 98
