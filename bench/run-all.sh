#!/usr/bin/env bash
# `make bench`: the micro-benchmarks, then the main screen in tmux, on the release build.
# Figures only: nothing here fails on a number.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
if [ -x "$build/bench/memora_store_bench" ]; then
    "$build/bench/memora_store_bench"
fi
"$here/memora_bench.sh" "$build" "${MEMORA_BENCH_IDLE:-60}"
"$here/sync_bench.sh" "$build"
"$here/notify_bench.sh" "$build" "${MEMORA_BENCH_IDLE:-60}"
