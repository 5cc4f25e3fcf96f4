#!/usr/bin/env bash
# memora-ical notify at rest: the CPU time and the wake-ups of the watcher over an hour
# without an alarm, watching a 600-reminder file (ten a day from today on, today's ten
# with warnings later in the day). The hour is a fake one: libfaketime runs the clock 60
# times fast, so IDLE_SECONDS real seconds are as many watched minutes (default 60, an
# hour), and the watcher sleeps and wakes as it would over the real hour. The figure
# includes libfaketime's own share of each clock read. It reports; it never fails.
#
#   bench/notify_bench.sh [BUILD_DIR] [IDLE_SECONDS]     (default build, 60)
#
# CPU time from /proc/<pid>/schedstat (nanoseconds); wake-ups are the voluntary context
# switches in /proc/<pid>/status.
set -uo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(readlink -f "${1:-$HERE/../build}")
IDLE=${2:-60}
ICAL="$BUILD/memora-ical"
[ -x "$ICAL" ] || { echo "no memora-ical in $BUILD (build it first)" >&2; exit 2; }
command -v faketime >/dev/null || { echo "notify bench: faketime not installed, skipped"; exit 0; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/memora-notify-bench-XXXXXX")
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat" 2>/dev/null || echo 0; }
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

# --- the fixture: 600 reminders, ten a day from today on ----------------------------------
today=$(($(date -d "$(date +%F) UTC" +%s) / 86400 + 25568))  # day serial, 1 = 1 Jan 1900
rem() {  # rem SERIAL MINUTES WARN NOTE
    printf ' %d \r\n %s \r\n%s\r\n %d \r\nOT\r\nON\r\n%s\r\n\r\n\r\n' "$(($1 + 1))" \
        "$(awk -v m="$2" 'BEGIN { printf "%.7g", m / 1440 }')" \
        "$(printf '%02d:%02d' $(($2 / 60)) $(($2 % 60)))" "$3" "$4"
}
mkdir -p "$WORK/data" "$WORK/runtime"
chmod 700 "$WORK/runtime"
for ((i = 0; i < 600; i++)); do
    rem $((today + i / 10)) $((12 * 60 + (i % 10) * 60)) 5 "$(printf 'Reminder %03d' "$i")"
done >"$WORK/data/Personal.Dat"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 24 \r\n 0 \r\n' >"$WORK/data/MEMORA.CFG"

# --- an hour from 09:00, nothing due before 11:55 --------------------------------------------
export FAKETIME_DONT_RESET=1 FAKETIME_NO_CACHE=1 XDG_RUNTIME_DIR="$WORK/runtime"
faketime -f "@$(date +%F) 09:00:00 x60" bash -c 'echo $$ >"$0"; exec "$@"' "$WORK/pid" \
    "$ICAL" -C "$WORK/data" notify --command /bin/true >/dev/null 2>"$WORK/err" &
for ((i = 0; i < 100; i++)); do [ -s "$WORK/pid" ] && break; sleep 0.05; done
pid=$(cat "$WORK/pid")
sleep 1  # past the start: the first read and the first sleep
cpu0=$(cpu_ns "$pid") wake0=$(wakes "$pid")
sleep "$IDLE"
cpu1=$(cpu_ns "$pid") wake1=$(wakes "$pid")
rss=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
kill "$pid" 2>/dev/null
wait 2>/dev/null
pid=
awk -v c="$((cpu1 - cpu0))" -v m="$IDLE" -v w="$((wake1 - wake0))" -v r="${rss:-0}" 'BEGIN {
    printf "notify idle, 600 reminders: %d watched minutes, CPU %.3f ms (%.3f ms an hour), %d wake-ups, peak memory %d kB\n", m, c / 1e6, c / 1e6 * 60 / m, w, r
    printf "summary: notify_cpu_ms_per_hour=%.3f notify_wakeups_per_hour=%.1f notify_peak_kb=%d\n", c / 1e6 * 60 / m, w * 60 / m, r
}'
[ -s "$WORK/err" ] && { echo "notify's error output:"; cat "$WORK/err"; }
exit 0
