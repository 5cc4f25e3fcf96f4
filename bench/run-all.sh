#!/usr/bin/env bash
# `make bench`: the micro-benchmarks, then the main screen in tmux, sync and notify, on the
# release build with its tests. Figures only: nothing here fails on a number. Everything it
# prints goes to results/bench-DATE.log as well, and memora_bench.sh adds its lines to
# results/bench.md (results/ is git-ignored; MEMORA_RESULTS names another folder).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(readlink -f "$here/..")
build=$(readlink -f "${1:-$top/build}")
export MEMORA_RESULTS=${MEMORA_RESULTS:-$top/results}
mkdir -p "$MEMORA_RESULTS"
log="$MEMORA_RESULTS/bench-$(date +%Y-%m-%d-%H%M%S).log"

# Programs the figures are set beside, where they are installed (scripts/ensure-deps.sh
# installs calcurse with the test tools, since an import test runs it too); without them the
# bench measures memora alone and says so.
OPTIONAL_PACKAGES=(calcurse)

measure() {
    local missing=() p
    for p in "${OPTIONAL_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] || echo "Not installed, so measured without: ${missing[*]}"

    if [ -x "$build/bench/memora_store_bench" ]; then
        "$build/bench/memora_store_bench"
    fi
    "$here/memora_bench.sh" "$build" "${MEMORA_BENCH_IDLE:-60}"
    "$here/sync_bench.sh" "$build"
    "$here/notify_bench.sh" "$build" "${MEMORA_BENCH_IDLE:-60}"
}
measure 2>&1 | tee "$log"
echo "bench: everything above is in ${log#"$top"/}"
