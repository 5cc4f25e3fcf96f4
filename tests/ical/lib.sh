# Shared helpers for memora-ical's scripts, sourced first: a work folder ($work) removed at
# the end, clean-up steps of the script's own, the checks and the final verdict.
#   MEMORA_ICAL  the memora-ical program (set by CTest, as the other variables the scripts use)
set -euo pipefail
: "${MEMORA_ICAL:?set by ctest}"

source "$(dirname "${BASH_SOURCE[0]}")/../support/needs.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/faketime.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/khal.sh"
tidy_faketime

work=$(mktemp -d "${TMPDIR:-/tmp}/memora-ical-$(basename "$0" .sh)-XXXXXX")
ICAL_CLEANUPS=()
# on_exit COMMAND : run at the end (the last added first), before the work folder goes.
on_exit() { ICAL_CLEANUPS+=("$1"); }
ical_cleanup() {
    local i
    for ((i = ${#ICAL_CLEANUPS[@]} - 1; i >= 0; i--)); do eval "${ICAL_CLEANUPS[i]}" || true; done
    rm -rf "$work"
    tidy_faketime
}
trap ical_cleanup EXIT

FAILURES=0
# check NAME CONDITION... : runs the condition, reports, and counts failures.
check() {
    local name=$1
    shift
    if "$@"; then echo "ok - $name"; else echo "not ok - $name"; FAILURES=$((FAILURES + 1)); fi
}
# status EXPECTED ARGS... : memora-ical ends with that status; its output in $work/out and
# its error output in $work/err.
status() {
    local want=$1 got=0
    shift
    "$MEMORA_ICAL" "$@" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq "$want" ] || { echo "status $got for: $*" >&2; cat "$work/err" >&2; return 1; }
}
# err_is LINE : the error output holds exactly this line.
err_is() { grep -qxF -- "$1" "$work/err"; }

# memora-ical reads the day for most of what it does (what is past, the next date of a
# repeat, the stamps it writes), so a run whose output, status or files could depend on it
# gets a day of the script's own: faketime, or run_at (tests/support/faketime.sh), which
# also goes in front of these helpers (run_at DAY status 0 …).

# The verdict, last thing in every script.
finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
