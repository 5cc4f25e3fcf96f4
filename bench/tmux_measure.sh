#!/usr/bin/env bash
# Runs a program in a private tmux at 80 x 25 and reports what it costs while it runs:
# CPU time (from /proc/<pid>/stat), the bytes it writes to the terminal (tmux pipe-pane),
# its write system calls (syscw in /proc/<pid>/io), its wake-ups (voluntary context
# switches) and its peak memory (VmHWM). It measures; it never fails on a figure.
#
#   bench/tmux_measure.sh [options] -- PROGRAM [ARGS...]
#     -d DIR        directory the program runs in (default: a fresh temporary one)
#     -t SECONDS    length of the measured idle phase (default 20)
#     -s SECONDS    start-up time before it, measured on its own (default 2)
#     -k KEYS       tmux send-keys names sent during start-up (repeatable, in order)
#     -e VAR=VALUE  environment for the program (repeatable), e.g. LD_PRELOAD, FAKETIME
#     -l LANG       locale (default C.UTF-8)
set -uo pipefail

usage() {
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

DIR="" IDLE=20 SETTLE=2 LOCALE=C.UTF-8
KEYS=() ENVS=()
while getopts "d:t:s:k:e:l:h" opt; do
    case $opt in
        d) DIR=$OPTARG ;;
        t) IDLE=$OPTARG ;;
        s) SETTLE=$OPTARG ;;
        k) KEYS+=("$OPTARG") ;;
        e) ENVS+=("$OPTARG") ;;
        l) LOCALE=$OPTARG ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ "${1:-}" = "--" ] && shift
[ $# -ge 1 ] || usage
PROGRAM=$(readlink -f "$(command -v "$1" || echo "$1")")
shift
[ -x "$PROGRAM" ] || { echo "not a program: $PROGRAM" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/memora-bench-XXXXXX")
[ -n "$DIR" ] || DIR="$WORK/dir"
mkdir -p "$DIR"
SOCKET="memora-bench-$$"
OUT="$WORK/terminal-output"
: >"$OUT"
PID=""

tm() { tmux -L "$SOCKET" "$@"; }
cleanup() {
    [ -n "$PID" ] && kill -TERM "$PID" 2>/dev/null
    tm kill-server 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# The pane's shell waits a moment so pipe-pane is in place before the first byte, then
# becomes the program, so the pane's pid is the program's.
quoted=$(printf '%q ' "$PROGRAM" "$@")
envs=$(printf '%q ' "TERM=tmux-256color" "LANG=$LOCALE" "LC_ALL=$LOCALE" "${ENVS[@]}")
tm -f /dev/null new-session -d -s bench -x 80 -y 25 -c "$DIR" \
    "sleep 0.3; exec env $envs $quoted"
tm set-option -t bench remain-on-exit on >/dev/null
tm pipe-pane -t bench -o "cat >> $(printf %q "$OUT")"
PID=$(tm display -p -t bench '#{pane_pid}')
TICK=$(getconf CLK_TCK)

alive() { [ -r "/proc/$PID/stat" ] && [ "$(tm display -p -t bench '#{pane_dead}')" != 1 ]; }
# utime + stime in clock ticks; the fields after the command name, which may hold blanks.
cpu_ticks() {
    local s
    s=$(cat "/proc/$PID/stat" 2>/dev/null) || { echo 0; return; }
    s=${s##*) }
    set -- $s
    echo $((${12} + ${13}))
}
bytes() { stat -c %s "$OUT"; }
writes() { awk '/^syscw:/ { print $2 }' "/proc/$PID/io" 2>/dev/null || echo 0; }
wakeups() {
    cat /proc/"$PID"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
seconds() { awk -v t="$1" -v k="$TICK" 'BEGIN { printf "%.2f", t / k }'; }

sleep 0.5
for k in "${KEYS[@]}"; do
    tm send-keys -t bench $k
    sleep 0.2
done
sleep "$SETTLE"
if ! alive; then
    echo "$(basename "$PROGRAM") ended during start-up; nothing to measure"
    exit 0
fi
cpu0=$(cpu_ticks)
bytes0=$(bytes)
writes0=$(writes)
wakeups0=$(wakeups)
sleep "$IDLE"
ended=""
alive || ended=" (the program ended before the idle phase was over)"
cpu1=$(cpu_ticks)
bytes1=$(bytes)
writes1=$(writes)
wakeups1=$(wakeups)
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$PID/status" 2>/dev/null)

idle_ticks=$((cpu1 - cpu0))
idle_bytes=$((bytes1 - bytes0))
share=$(awk -v t="$idle_ticks" -v k="$TICK" -v s="$IDLE" 'BEGIN { printf "%.2f", 100 * t / k / s }')
rate=$(awk -v b="$idle_bytes" -v s="$IDLE" 'BEGIN { printf "%.1f", b / s }')
idle_writes=$((writes1 - writes0))
idle_wakeups=$((wakeups1 - wakeups0))
per_s() { awk -v n="$1" -v s="$IDLE" 'BEGIN { printf "%.1f", n / s }'; }

echo "program:  $(basename "$PROGRAM") $*"
echo "start-up: cpu $(seconds "$cpu0") s, $bytes0 bytes to the terminal"
echo "idle:     ${IDLE} s, cpu $(seconds "$idle_ticks") s ($share % of a core)," \
    "$idle_bytes bytes ($rate bytes/s)$ended"
echo "          $idle_writes write calls ($(per_s "$idle_writes")/s)," \
    "$idle_wakeups wake-ups ($(per_s "$idle_wakeups")/s)"
echo "memory:   peak ${hwm:-?} kB (VmHWM)"
echo "summary:  startup_cpu_s=$(seconds "$cpu0") startup_bytes=$bytes0" \
    "idle_s=$IDLE idle_cpu_s=$(seconds "$idle_ticks") idle_bytes=$idle_bytes" \
    "idle_writes=$idle_writes idle_wakeups=$idle_wakeups peak_kb=${hwm:-0}"
exit 0
