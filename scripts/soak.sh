#!/usr/bin/env bash
# The long versions of the reliability tests (`make soak`): kill -9 during saves, a kill and
# an error at every system call of a save, injected errors in process, the loader faults, the
# fuzz targets, random keys and resizes under the sanitizers, and the real-terminal
# reliability tests. The report goes to results/reliability.md and each run's log to
# results/soak/ (git-ignored; docs/reliability.md says how to read them), a fuzz finding to
# results/fuzz-findings/.
#   MEMORA_REL_BUILD   the release build with its tests (default build)
#   MEMORA_SAN_BUILD   the sanitizer build (default build-san)
#   MEMORA_FUZZ_BUILD  the clang build of the fuzz targets (default build-fuzz)
#   MEMORA_RESULTS     where the report goes (default results/ in the checkout)
# The counts can be lowered for a quick trial of the soak itself: RELIABILITY_KILL_TRIALS
# (700), SYNC_KILL_TRIALS (300), RELIABILITY_FUZZ_SECONDS (60), RELIABILITY_FUZZ_RUNS
# (1500000), RELIABILITY_KEY_ROUNDS (2000).
set -uo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
rel=${MEMORA_REL_BUILD:-$src/build}
san=${MEMORA_SAN_BUILD:-$src/build-san}
fuzz_build=${MEMORA_FUZZ_BUILD:-$src/build-fuzz}
results=${MEMORA_RESULTS:-$src/results}
cores=$(nproc)
out="$results/soak"
rm -rf "$out" "$results/fuzz-findings"
mkdir -p "$out"
export MEMORA_BUILD=$rel MEMORA_SOURCE=$src MEMORA_SAN_BUILD=$san
export MEMORA_RELIABILITY_DRIVER=$rel/tests/reliability/memora_reliability_driver
# Without the fuzz build the fuzz row fails, naming each target it did not find.
export MEMORA_FUZZ_BIN=$fuzz_build/tests/reliability/fuzz
kill_trials=${RELIABILITY_KILL_TRIALS:-700}
sync_kill_trials=${SYNC_KILL_TRIALS:-300}
fuzz_seconds=${RELIABILITY_FUZZ_SECONDS:-60}
fuzz_runs=${RELIABILITY_FUZZ_RUNS:-1500000}
key_rounds_total=${RELIABILITY_KEY_ROUNDS:-2000}

started=$(date -u '+%Y-%m-%d %H:%M UTC')
t0=$SECONDS
# run NAME COMMAND...: its log in $out/NAME.log, its status in $out/NAME.status.
run() {
    local name=$1
    shift
    "$@" >"$out/$name.log" 2>&1
    echo $? >"$out/$name.status"
}

echo "soak: the long runs, side by side ($cores cores) ..."
key_shards=$((cores / 2))
[ "$key_shards" -lt 1 ] && key_shards=1
[ "$key_shards" -gt 8 ] && key_shards=8
key_rounds=$(((key_rounds_total + key_shards - 1) / key_shards))
fuzz_workers=$((cores / 8))
[ "$fuzz_workers" -lt 1 ] && fuzz_workers=1

RELIABILITY_KILL_TRIALS=$kill_trials run kill bash "$src/tests/reliability/kill_test.sh" &
run strace bash "$src/tests/reliability/strace_test.sh" &
SYNC_KILL_TRIALS=$sync_kill_trials run sync_kill bash "$src/tests/ical/sync_kill_test.sh" &
run faults "$rel/tests/reliability_faults_test" &
run loader "$rel/tests/reliability_loader_test" &
RELIABILITY_FUZZ_SECONDS=$fuzz_seconds RELIABILITY_FUZZ_RUNS=$fuzz_runs \
    RELIABILITY_FUZZ_WORKERS=$fuzz_workers RELIABILITY_FINDINGS_DIR="$results/fuzz-findings" \
    run fuzz bash "$src/tests/reliability/fuzz_test.sh" &
for ((s = 1; s <= key_shards; s++)); do
    RELIABILITY_KEY_ROUNDS=$key_rounds RELIABILITY_KEYS_PER_RUN=25 \
        run "keys$s" bash "$src/tests/terminal/reliability_keys_test.sh" &
done
wait

echo "soak: the real-terminal reliability tests ..."
for script in "$src"/tests/terminal/reliability_*_test.sh; do
    name=$(basename "$script" .sh)
    [ "$name" = reliability_keys_test ] && continue
    run "$name" bash "$script"
done

# ---- the report ------------------------------------------------------------------------
# A script that cannot run here ends with 77 (skipped), which is no failure.
status_of() { cat "$out/$1.status" 2>/dev/null || echo 1; }
result() {
    case $(status_of "$1") in
        0) echo passed ;;
        77) echo "SKIP ($(grep -h '^SKIP: ' "$out/$1.log" | head -1 | sed 's/^SKIP: //'))" ;;
        *) echo FAILED ;;
    esac
}
ok_status() { [ "$1" = 0 ] || [ "$1" = 77 ]; }
figures() { grep -h '^FIGURE: ' "$@" 2>/dev/null | sed 's/^FIGURE: //'; }
failed=0
for f in "$out"/*.status; do ok_status "$(cat "$f")" || failed=$((failed + 1)); done

key_total=$(figures "$out"/keys*.log | awk '{for (i = 1; i < NF; i++) if ($(i+1) == "rounds") s += $i} END {print s + 0}')
key_crashes=$(figures "$out"/keys*.log | grep -Eo '[0-9]+ crashes' | awk '{s += $1} END {print s + 0}')
key_bad=$(figures "$out"/keys*.log | grep -Eo '[0-9]+ wrong final screens' | awk '{s += $1} END {print s + 0}')
keys_status=0
for ((s = 1; s <= key_shards; s++)); do ok_status "$(status_of "keys$s")" || keys_status=1; done

doc="$results/reliability.md"
{
    echo "# Reliability figures"
    echo
    echo "Written by \`scripts/soak.sh\` (\`make soak\`); started $started, took $(((SECONDS - t0) / 60)) minutes"
    echo "on $cores cores. \`make test\` runs a short version of every row below but the fuzz row."
    echo
    echo "| What ran | Result | Figures |"
    echo "|---|---|---|"
    echo "| kill -9 at random moments during repeated saves of the three files (\`tests/reliability/kill_test.sh\`) | $(result kill) | $(figures "$out/kill.log") |"
    echo "| kill -9 at random moments of a \`memora-ical sync\` with every kind of step to do (\`tests/ical/sync_kill_test.sh\`) | $(result sync_kill) | $(figures "$out/sync_kill.log") |"
    echo "| SIGKILL and errors injected by strace at every system call of one save; the durable order from the trace (\`tests/reliability/strace_test.sh\`) | $(result strace) | $(figures "$out/strace.log") |"
    echo "| Errors injected in process at every call index through the \`Files\` system-call seams (\`tests/reliability_faults_test.cpp\`) | $(result faults) | $(figures "$out/faults.log") |"
    echo "| Loader faults and the writer's record guard (\`tests/reliability_loader_test.cpp\`) | $(result loader) | $(grep -Eo '[0-9]+ tests? from [0-9]+ test suites? ran' "$out/loader.log" | head -1) |"
    echo "| libFuzzer targets, at least $fuzz_seconds s and $fuzz_runs runs each (\`tests/reliability/fuzz/\`) | $(result fuzz) | $(figures "$out/fuzz.log") |"
    echo "| Random keys, raw bytes and resizes under the sanitizers, $key_shards tmux servers side by side (\`tests/terminal/reliability_keys_test.sh\`) | $([ $keys_status = 0 ] && echo passed || echo FAILED) | $key_total rounds, $key_crashes crashes or sanitizer reports, $key_bad wrong final screens |"
    for script in "$src"/tests/terminal/reliability_*_test.sh; do
        name=$(basename "$script" .sh)
        [ "$name" = reliability_keys_test ] && continue
        checks=$(grep -c '^ok - ' "$out/$name.log" 2>/dev/null || echo 0)
        skipped=$(grep -h '# SKIP ' "$out/$name.log" 2>/dev/null | sed 's/.*# SKIP /skipped: /' | paste -sd ';' -)
        echo "| \`tests/terminal/$name.sh\` | $(result "$name") | $checks checks passed${skipped:+; $skipped}$(figures "$out/$name.log" | sed 's/^/; /' | tr -d '\n') |"
    done
    echo
    echo "$failed of the runs failed."
    echo
    cat "$src/tests/reliability/findings.md"
} >"$doc"

for f in "$out"/*.status; do
    name=$(basename "$f" .status)
    if ! ok_status "$(cat "$f")"; then
        echo "---- $name FAILED:"
        grep -E '^not ok|torn|broken|ERROR|neither|wrong|crash' "$out/$name.log" | head -20
    fi
done
echo "soak: report in ${doc#"$src"/}, logs in ${out#"$src"/}/; $failed run(s) failed"
[ "$failed" -eq 0 ]
