#!/usr/bin/env bash
# Runs every fuzz target from its seed corpus (fuzz/corpus/TARGET) with its
# dictionary (fuzz/dict/):
#   fuzz-run.sh DIR RUNS              one after another, each for RUNS inputs
#                                     from a fixed seed: short and repeatable;
#   fuzz-run.sh --seconds S DIR [CORES]
#                                     all at once for S seconds in all, CORES
#                                     (default: every core) shared among them,
#                                     each target's executions and edges shown
#                                     after its first minute and at the end, so
#                                     that a target whose coverage stalls is
#                                     seen.
# DIR holds the built targets; each target's log and corpus are kept there.
# Fails with the target's own report when it finds a fault; the input that
# shows it is left in DIR as TARGET-crash-....
set -uo pipefail
seconds=""
if [ "${1:-}" = --seconds ]; then
    seconds=$2
    shift 2
fi
dir=$(cd "$1" && pwd)
runs=${2:-1000}
cores=${2:-$(nproc)}
here=$(cd "$(dirname "$0")/../fuzz" && pwd)

# name:longest input:dictionary; where the cores do not divide evenly, the
# first targets get one more.
targets=(fuzz_keys:600:keys fuzz_files:8000:pair fuzz_data:8000:pair fuzz_csv:4000:csv
    fuzz_check:8000:pair fuzz_reports:8000:pair fuzz_cli:400:cli fuzz_journal:4000:journal)

# The corpus a run starts from: the seeds, and in a timed run what earlier
# timed runs found.
prepare_corpus() {
    local name=$1 corpus=$dir/corpus-$1
    [ -n "$seconds" ] || rm -rf "$corpus"
    mkdir -p "$corpus"
    cp -n "$here/corpus/$name"/* "$corpus"/
}

args_of() {
    local entry=$1
    local name=${entry%%:*} rest=${entry#*:}
    echo "-artifact_prefix=$dir/$name- -max_len=${rest%%:*} -dict=$here/dict/${rest#*:}.dict"
}

status=0

if [ -z "$seconds" ]; then
    # The mutations take values the code compares, pointers among them: the
    # same run needs the same addresses.
    same_addresses=()
    if setarch -R true 2>/dev/null; then same_addresses=(setarch -R); fi
    for entry in "${targets[@]}"; do
        name=${entry%%:*}
        log=$dir/$name.log
        prepare_corpus "$name"
        # The same folder each time, for the same compared paths.
        rm -rf "$dir/work-$name"
        # shellcheck disable=SC2046
        if EQLS_FUZZ_FOLDER=$dir/work-$name "${same_addresses[@]}" "$dir/$name" -seed=1 \
            -runs="$runs" $(args_of "$entry") "$dir/corpus-$name" >"$log" 2>&1; then
            rm -rf "$dir/work-$name"
            last=$(grep -E '^#[0-9]+' "$log" | tail -1)
            echo "$name: ${last:-$(tail -1 "$log")}"
        else
            echo "$name: FAILED"
            tail -60 "$log"
            status=1
        fi
    done
    exit $status
fi

# Each target forks its share of the cores as workers. libFuzzer's fork mode
# ends when a job finishes after the time is up; the stop file that it gives
# its jobs ends them all at the time instead.
count=${#targets[@]}
pids=()
i=0
for entry in "${targets[@]}"; do
    name=${entry%%:*}
    workers=$((cores / count + (i < cores % count ? 1 : 0)))
    [ "$workers" -ge 1 ] || workers=1
    prepare_corpus "$name"
    rm -rf "$dir/tmp-$name"
    mkdir -p "$dir/tmp-$name"
    # shellcheck disable=SC2046
    TMPDIR=$dir/tmp-$name "$dir/$name" -fork="$workers" -max_total_time="$seconds" \
        $(args_of "$entry") "$dir/corpus-$name" >"$dir/$name.log" 2>&1 &
    pids+=($!)
    echo "$name: $workers workers"
    i=$((i + 1))
done
start=$(date +%s)
(
    sleep "$seconds"
    for stop_dir in "$dir"/tmp-fuzz_*/libFuzzerTemp.FuzzWithFork*.dir; do
        [ -d "$stop_dir" ] && echo stop >"$stop_dir/STOP"
    done
) &
stopper=$!
failed=()
for n in "${!pids[@]}"; do
    wait "${pids[$n]}" || failed+=("${targets[$n]%%:*}")
done
kill "$stopper" 2>/dev/null
wait "$stopper" 2>/dev/null

# A fork-mode status line: "#EXECS: cov: EDGES ft: ... time: Ss job: ...".
status_at() { # log, seconds or "end"
    awk -v at="$2" '/^#[0-9]+: cov: / {
        t = $0; sub(/.* time: /, "", t); sub(/s .*/, "", t)
        if (at != "end" && t + 0 > at + 0) exit
        execs = substr($1, 2) + 0; edges = $3; seen = t
    }
    END { if (seen != "") printf "%d %d %d", execs, edges, seen }' "$1"
}
total=0
echo "after $(($(date +%s) - start)) s:"
for entry in "${targets[@]}"; do
    name=${entry%%:*}
    log=$dir/$name.log
    read -r execs1 edges1 t1 <<<"$(status_at "$log" 60)"
    read -r execs edges t <<<"$(status_at "$log" end)"
    crashes=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -1 | sed -E 's|.*oom/timeout/crash: ([0-9/]+).*|\1|')
    printf '%-13s at %3ss: %9s executions, %5s edges; at %3ss: %9s executions, %5s edges; oom/timeout/crash %s\n' \
        "$name" "${t1:--}" "${execs1:--}" "${edges1:--}" "${t:--}" "${execs:--}" "${edges:--}" "${crashes:--}"
    total=$((total + ${execs:-0}))
done
echo "all targets: $total executions"
for name in "${failed[@]}"; do
    echo "$name: FAILED"
    grep -v -E '^(#[0-9]+: cov: |  NEW_FUNC)' "$dir/$name.log" | tail -60
    status=1
done
exit $status
