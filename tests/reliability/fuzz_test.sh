#!/usr/bin/env bash
# Runs every fuzz target over its seeds and then fuzzes it: no crash, no sanitizer report,
# no broken property (each target states its own). A finding fails the run.
#   MEMORA_FUZZ_BIN            folder of the fuzz targets (in the fuzz build, make build-fuzz)
#   RELIABILITY_FUZZ_SECONDS   least fuzzing time per target (default 1)
#   RELIABILITY_FUZZ_RUNS      least number of runs per target (default 0)
#   RELIABILITY_FUZZ_WORKERS   processes per target, run side by side (default 1)
#   RELIABILITY_FINDINGS_DIR   where each finding is also copied, as <target>/finding-NAME
#                              (make soak: results/fuzz-findings); moved into seeds/<target>/,
#                              it becomes a regression seed
source "$(dirname "$0")/lib.sh"

here=$(cd "$(dirname "$0")" && pwd)
seconds=${RELIABILITY_FUZZ_SECONDS:-1}
min_runs=${RELIABILITY_FUZZ_RUNS:-0}
workers=${RELIABILITY_FUZZ_WORKERS:-1}
bin=${MEMORA_FUZZ_BIN-}
[ -n "$bin" ] || skip "no fuzz build given (MEMORA_FUZZ_BIN; make soak makes one)"
targets=(reminder_file reminder_writer config actfile date_text time_text ical_import)

# fuzz_worker TARGET CORPUS LOG RUNS SECONDS: one process; prints how many runs it made.
fuzz_worker() {
    local target=$1 corpus=$2 log=$3 runs=$4 secs=$5
    local args=(-max_total_time="$secs" -artifact_prefix="$REL_WORK/findings/$target-" -print_final_stats=1)
    [ "$runs" -gt 0 ] && args+=(-runs="$runs")
    [ -f "$here/fuzz/$target.dict" ] && args+=(-dict="$here/fuzz/$target.dict")
    "$bin/fuzz_$target" "${args[@]}" "$corpus" >"$log" 2>&1 || echo "fuzz_$target ended with status $?" >>"$log"
}

mkdir -p "$REL_WORK/findings"
for target in "${targets[@]}"; do
    rel_check "fuzz_$target is built" test -x "$bin/fuzz_$target"
done
[ "$REL_FAILURES" -eq 0 ] || rel_finish

for target in "${targets[@]}"; do
    (
        total=0 start=$SECONDS
        corpus="$REL_WORK/corpus-$target"
        mkdir -p "$corpus"
        cp "$here/seeds/$target/"* "$corpus/" 2>/dev/null || true
        # Rounds until both the time and the number of runs are reached.
        while :; do
            left=$((seconds - (SECONDS - start)))
            # Time is up but runs are missing: the round goes on until its runs are made
            # (0 is no time limit), rather than in one-second rounds that each spend more
            # on loading the corpus than on fuzzing.
            [ "$left" -lt 1 ] && left=0
            per=0
            if [ "$min_runs" -gt "$total" ]; then per=$(((min_runs - total + workers - 1) / workers)); fi
            for ((w = 0; w < workers; w++)); do
                fuzz_worker "$target" "$corpus" "$REL_WORK/$target.$w.log" "$per" "$left" &
            done
            wait
            for ((w = 0; w < workers; w++)); do
                n=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$REL_WORK/$target.$w.log" | grep -Eo '[0-9]+$' || echo 0)
                total=$((total + n))
                cat "$REL_WORK/$target.$w.log" >>"$REL_WORK/$target.log"
            done
            if ls "$REL_WORK/findings/$target-"* >/dev/null 2>&1; then break; fi
            if grep -q 'ended with status' "$REL_WORK/$target.log"; then break; fi
            [ $((SECONDS - start)) -ge "$seconds" ] && [ "$total" -ge "$min_runs" ] && break
        done
        echo "$total $((SECONDS - start))" >"$REL_WORK/$target.total"
    ) &
done
wait

summary=""
findings=0
for target in "${targets[@]}"; do
    read -r total took <"$REL_WORK/$target.total"
    found=$(find "$REL_WORK/findings" -name "$target-*" | wc -l)
    failed=$(grep -c 'ended with status' "$REL_WORK/$target.log" || true)
    if [ "$found" -gt 0 ] || [ "$failed" -gt 0 ]; then
        grep -E 'property broken|ERROR: |SUMMARY' "$REL_WORK/$target.log" | head -5 >&2 || true
        if [ -n "${RELIABILITY_FINDINGS_DIR-}" ]; then
            mkdir -p "$RELIABILITY_FINDINGS_DIR/$target"
            for f in "$REL_WORK/findings/$target-"*; do
                [ -e "$f" ] && cp "$f" "$RELIABILITY_FINDINGS_DIR/$target/finding-$(basename "$f" | sed "s/^$target-//")"
            done
        fi
    fi
    findings=$((findings + found + failed))
    rel_check "fuzz_$target: $total runs in ${took}s, no finding" test "$found" -eq 0 -a "$failed" -eq 0
    rel_check "fuzz_$target: at least $min_runs runs" test "$total" -ge "$min_runs"
    summary="$summary fuzz_$target $total runs in ${took}s;"
done
figure "libFuzzer (address and undefined-behaviour sanitizers):$summary $findings findings"
rel_finish
