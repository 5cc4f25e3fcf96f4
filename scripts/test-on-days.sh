#!/usr/bin/env bash
# The release build's tests with the real clock stood in for by other days: each run puts
# libfaketime under every test with a fixed offset from now to DAY at TIME, so "now" in a
# test is that day while clocks still run and every process agrees on the time. A test that
# passes only before some day, or reads today where it should set a fake clock of its own,
# fails on some of them.
#   scripts/test-on-days.sh [-t HH:MM:SS] DAY... [-- CTEST ARGUMENTS]
#   scripts/test-on-days.sh 2031-06-15 2048-02-29 2079-12-31 -- -L unit
# The sanitizer build is left out: its runtime must come first and refuses a preload.
# A test's own fake clock is its own: the faketime wrapper (which cannot run inside a
# libfaketime environment) is reached through a shim that leaves the stand-in behind, and a
# test that sets LD_PRELOAD and FAKETIME itself replaces the stand-in's.
# Results (each day's ctest output) go to results/days/, or the folder DAYS_RESULTS names.
set -euo pipefail
cd "$(dirname "$0")/.."

at=10:00:00
if [ "${1:-}" = -t ]; then at=$2; shift 2; fi
days=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do days+=("$1"); shift; done
[ "${1:-}" = -- ] && shift
[ ${#days[@]} -gt 0 ] || { echo "usage: $0 [-t HH:MM:SS] DAY... [-- CTEST ARGUMENTS]" >&2; exit 2; }

source tests/support/faketime.sh
lib=$FAKETIME_LIB
[ -n "$lib" ] || { echo "libfaketime is needed (scripts/ensure-deps.sh test)" >&2; exit 2; }
[ -f build/CTestTestfile.cmake ] || { echo "no test build in build/ (make build-tests)" >&2; exit 2; }
out=${DAYS_RESULTS:-results/days}
mkdir -p "$out"

# faketime DATE PROGRAM... sets an absolute time, which the stand-in must not move.
shim=$(mktemp -d "${TMPDIR:-/tmp}/memora-days-XXXXXX")
trap 'rm -rf "$shim"' EXIT
printf '#!/bin/sh\nexec env -u LD_PRELOAD -u FAKETIME -u FAKETIME_SHARED %s "$@"\n' "$(command -v faketime)" >"$shim/faketime"
chmod +x "$shim/faketime"

failed=0
for day in "${days[@]}"; do
    target=$(date -d "$day $at" +%s) || exit 2
    offset=$(printf '%+d' $((target - $(date +%s))))
    log="$out/$day.txt"
    echo "== $day $at (offset $offset s): $log"
    if (cd build && env PATH="$shim:$PATH" LD_PRELOAD="$lib" FAKETIME="$offset" \
        ctest -j "${JOBS:-$(nproc)}" --output-on-failure "$@") >"$log" 2>&1; then
        grep -E '^[0-9]+% tests passed' "$log"
    else
        failed=1
        grep -E '^[0-9]+% tests passed|^\s+[0-9]+ - ' "$log" || tail -n 20 "$log"
    fi
done
exit "$failed"
