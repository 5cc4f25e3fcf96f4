# Shared helpers of the reliability scripts (bash). A script sources this file; it finds
# the driver, makes a private work folder that goes on exit, and counts checks.
#   MEMORA_RELIABILITY_DRIVER  the driver (set by CTest; scripts/soak.sh sets it too)
#   MEMORA_BUILD               the build folder with the programs
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/needs.sh"

: "${MEMORA_RELIABILITY_DRIVER:=${MEMORA_BUILD:?set by ctest}/tests/reliability/memora_reliability_driver}"
DRIVER=$MEMORA_RELIABILITY_DRIVER
REL_WORK="$(mktemp -d "${TMPDIR:-/tmp}/memora-rel-XXXXXX")"
REL_FAILURES=0
rel_cleanup() { rm -rf "$REL_WORK"; }
trap rel_cleanup EXIT

# The file each kind saves, as the driver names it.
kind_file() {
    case $1 in
        rem) echo Personal.Dat ;;
        cfg) echo MEMORA.CFG ;;
        act) echo ActFile.Dat ;;
    esac
}

rel_check() {
    local label_=$1
    shift
    if "$@"; then
        echo "ok - $label_"
    else
        echo "not ok - $label_"
        REL_FAILURES=$((REL_FAILURES + 1))
    fi
}

# A line of figures for docs/reliability.md (scripts/soak.sh collects them).
figure() { echo "FIGURE: $*"; }

# Temporary files a save leaves when it is interrupted.
leftovers() { find "$1" -maxdepth 1 -name '.*.memora-tmp' | wc -l; }

rel_finish() {
    if [ "$REL_FAILURES" -ne 0 ]; then
        echo "$REL_FAILURES check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
