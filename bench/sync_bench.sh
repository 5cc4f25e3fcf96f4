#!/usr/bin/env bash
# memora-ical sync with 600 reminders: the first full sync into an empty vdir (600 items
# written, each flushed to disk), a sync with nothing to do (the case a timer runs every
# few minutes: no item is read or parsed, only listed), and a first sync on a second
# machine that takes all 600 in. Median of several runs; it reports and never fails.
#
#   bench/sync_bench.sh [BUILD_DIR]     (default build)
set -uo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(readlink -f "${1:-$HERE/../build}")
ICAL="$BUILD/memora-ical"
MAKE="$BUILD/tests/ical/ical_make_reminders"
[ -x "$ICAL" ] && [ -x "$MAKE" ] || { echo "no memora-ical in $BUILD (build it first)" >&2; exit 2; }
RUNS=${SYNC_BENCH_RUNS:-7}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/memora-sync-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

now_ns() { date +%s%N; }
# median of the numbers on standard input
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# timed COMMAND...: the wall time of one run in ms
timed() {
    local t0
    t0=$(now_ns)
    "$@" >/dev/null 2>&1
    awk -v a="$t0" -v b="$(now_ns)" 'BEGIN { printf "%.2f\n", (b - a) / 1e6 }'
}

/usr/bin/python3 "$HERE/../tests/ical/sync_support/scenario.py" base 600 >"$WORK/table"
first=() quiet=() takein=()
for ((r = 1; r <= RUNS; r++)); do
    rm -rf "$WORK/A" "$WORK/B" "$WORK/vdir" "$WORK/vdir.B"
    mkdir -p "$WORK/A" "$WORK/B" "$WORK/vdir" "$WORK/vdir.B"
    "$MAKE" "$WORK/A" Personal.Dat <"$WORK/table"
    first+=("$(timed "$ICAL" -C "$WORK/A" -f Personal sync "$WORK/vdir")")
    quiet+=("$(timed "$ICAL" -C "$WORK/A" -f Personal sync "$WORK/vdir")")
    # The second machine has a vdir of its own, which vdirsyncer filled from the server.
    cp "$WORK/vdir"/*.ics "$WORK/vdir.B/"
    takein+=("$(timed "$ICAL" -C "$WORK/B" -f Personal sync "$WORK/vdir.B")")
done
items=$(find "$WORK/vdir" -name '*.ics' | wc -l)
f=$(printf '%s\n' "${first[@]}" | median)
q=$(printf '%s\n' "${quiet[@]}" | median)
t=$(printf '%s\n' "${takein[@]}" | median)
echo "sync, 600 reminders ($items items), median of $RUNS runs:"
echo "  first sync, all written to the vdir:   $f ms"
echo "  sync with nothing to do:               $q ms"
echo "  first sync of a second machine:        $t ms"
echo "summary: sync_first_ms=$f sync_nochange_ms=$q sync_takein_ms=$t"
