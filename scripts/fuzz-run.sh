#!/usr/bin/env bash
# Runs each fuzz target from its seed corpus (fuzz/corpus/TARGET): briefly,
# with a fixed seed and run count (fuzz-run.sh DIR RUNS), or for a time on
# several workers (fuzz-run.sh --seconds S DIR [WORKERS]), printing each
# target's executions and edges. Fails with the target's own report when it
# finds a fault; the input that shows it is left in DIR.
set -uo pipefail
seconds=""
if [ "${1:-}" = --seconds ]; then
    seconds=$2
    shift 2
fi
# Absolute, since the targets change their working directory.
dir=$(cd "$1" && pwd)
runs=${2:-1000}
workers=${2:-1}
seeds=$(cd "$(dirname "$0")/../fuzz/corpus" && pwd)
status=0
for target in fuzz_keys:600 fuzz_files:8000 fuzz_data:8000 fuzz_csv:4000; do
    name=${target%%:*}
    log=$dir/$name.log
    corpus=$dir/corpus-$name
    [ -n "$seconds" ] || rm -rf "$corpus"
    mkdir -p "$corpus"
    cp -n "$seeds/$name"/* "$corpus"/ 2>/dev/null
    if [ -n "$seconds" ]; then
        args=(-fork="$workers" -max_total_time="$seconds" -artifact_prefix="$dir/$name-")
    else
        args=(-seed=1 -runs="$runs" -artifact_prefix="$dir/$name-")
    fi
    if "$dir/$name" "${args[@]}" -max_len="${target##*:}" "$corpus" >"$log" 2>&1; then
        last=$(grep -E '^#[0-9]+' "$log" | tail -1)
        echo "$name: ${last:-$(tail -1 "$log")}"
    else
        echo "$name: FAILED"
        tail -60 "$log"
        status=1
    fi
done
exit $status
