#!/usr/bin/env bash
# Runs each fuzz target briefly with a fixed seed; fails with the target's
# own report when it finds a fault.
set -uo pipefail
dir=$1
runs=$2
status=0
for target in fuzz_keys:600 fuzz_files:8000; do
    name=${target%%:*}
    log=$dir/$name.log
    if "$dir/$name" -seed=1 -runs="$runs" -max_len="${target##*:}" >"$log" 2>&1; then
        echo "$name: $(grep -E '^Done' "$log" | tail -1)"
    else
        echo "$name: FAILED"
        tail -60 "$log"
        status=1
    fi
done
exit $status
