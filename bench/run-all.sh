#!/usr/bin/env bash
# `make bench`: the micro-benchmarks, then the main screen in tmux, on the release build.
# Figures only: nothing here fails on a number.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")

# Programs the figures are set beside, where they are installed (scripts/ensure-deps.sh
# installs calcurse with the test tools, since an import test runs it too); without them the
# bench measures memora alone and says so.
OPTIONAL_PACKAGES=(calcurse)
missing=()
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
