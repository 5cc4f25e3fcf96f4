#!/usr/bin/env bash
# `make bench`: the micro-benchmarks, then the main screen in tmux, on the release build.
# Figures only: nothing here fails on a number.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")

# Programs the figures are set beside. Installed as root through apt-get when missing;
# otherwise, or when that fails, the bench measures memora alone and says so.
OPTIONAL_PACKAGES=(calcurse)
missing=()
for p in "${OPTIONAL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
        echo "Installing the bench's optional packages: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null 2>&1 || echo "(could not install ${missing[*]}; measuring without)"
    else
        echo "Optional packages not installed (sudo apt-get install ${missing[*]}); measuring without"
    fi
fi

if [ -x "$build/bench/memora_store_bench" ]; then
    "$build/bench/memora_store_bench"
fi
"$here/memora_bench.sh" "$build" "${MEMORA_BENCH_IDLE:-60}"
"$here/sync_bench.sh" "$build"
"$here/notify_bench.sh" "$build" "${MEMORA_BENCH_IDLE:-60}"
