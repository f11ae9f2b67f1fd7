#!/usr/bin/env bash
# Replays each fuzz target's seeds (fuzz/corpus/TARGET) through a coverage
# build of the targets and prints, for each, the share of the lines of the
# files it exists for (fuzz/coverage.map) that the seeds reach.
#   fuzz-coverage.sh DIR [FLOOR]
# DIR is the coverage build's fuzz folder, with the built targets; each
# target's profile and its files' lines, each with its count, are left in
# DIR/coverage (TARGET.lines: a line counted 0 is one no seed reaches).
# Fails when a target's share is under FLOOR per cent (default 85; 0 only
# prints).
set -euo pipefail
dir=$(cd "$1" && pwd)
floor=${2:-85}
root=$(cd "$(dirname "$0")/.." && pwd)
map=$root/fuzz/coverage.map
out=$dir/coverage

# The profile tools of the compiler that built the targets: a profile of one
# version of clang is not read by another's tools.
major=$(clang++ --version | sed -n '1s/.*clang version \([0-9]*\).*/\1/p')
tool() {
    if command -v "$1-$major" >/dev/null 2>&1; then echo "$1-$major"; else echo "$1"; fi
}
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)

rm -rf "$out"
mkdir -p "$out"
mapfile -t targets < <(awk '!/^#/ && NF { if (!seen[$1]++) print $1 }' "$map")
status=0
printf '%-13s %6s %8s %7s\n' target lines reached share
for name in "${targets[@]}"; do
    mapfile -t files < <(awk -v t="$name" -v r="$root" '$1 == t { print r "/" $2 }' "$map")
    # Each seed once, as its own run: a corpus folder given instead would
    # also run an empty input and the inputs libFuzzer makes while it starts.
    if ! LLVM_PROFILE_FILE=$out/$name.profraw "$dir/$name" "$root/fuzz/corpus/$name"/* \
        >"$out/$name.log" 2>&1; then
        echo "$name: a seed fails:"
        tail -30 "$out/$name.log"
        status=1
        continue
    fi
    "$profdata" merge -sparse "$out/$name.profraw" -o "$out/$name.profdata"
    "$cov" show "$dir/$name" -instr-profile="$out/$name.profdata" "${files[@]}" \
        >"$out/$name.lines"
    # The report's last line: TOTAL, then regions, functions and lines, each
    # as a count, the missed ones and the share.
    read -r lines missed < <("$cov" report "$dir/$name" -instr-profile="$out/$name.profdata" \
        "${files[@]}" | awk '$1 == "TOTAL" { print $8, $9 }')
    share=$(awk -v l="$lines" -v m="$missed" 'BEGIN { printf "%.1f", l ? 100 * (l - m) / l : 0 }')
    mark=""
    if awk -v s="$share" -v f="$floor" 'BEGIN { exit !(s < f) }'; then
        mark="  under $floor %"
        status=1
    fi
    printf '%-13s %6d %8d %5s %%%s\n' "$name" "$lines" $((lines - missed)) "$share" "$mark"
done
exit $status
