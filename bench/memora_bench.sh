#!/usr/bin/env bash
# Memora's main screen with a 600-reminder file in tmux at 80 x 25: launch to the first
# full main screen, the reply to a key (Down to the next page drawn), what an idle minute
# costs with the moving border on and off (CPU, write calls, bytes to the terminal and
# wake-ups, each a second), and peak memory. It reports; it never fails on a figure.
# calcurse is measured alongside when installed (`make bench` installs it with the test tools).
#
#   bench/memora_bench.sh [BUILD_DIR] [IDLE_SECONDS]     (default build-release, 60)
#
# Wall times are taken through tmux (pipe-pane output seen by a polling loop), so they
# include tmux's own share; the "baseline" lines give that share for a program that
# answers at once. CPU times come from /proc/<pid>/task/*/schedstat (nanoseconds).
set -uo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(readlink -f "${1:-$HERE/../build-release}")
IDLE=${2:-60}
MEMORA="$BUILD/memora"
[ -x "$MEMORA" ] || { echo "no memora in $BUILD (build it first)" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/memora-bench-XXXXXX")
SOCKET="memora-main-bench-$$"
tm() { tmux -L "$SOCKET" "$@"; }
cleanup() {
    tm kill-server 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

now_ns() { date +%s%N; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'; }
# Summed over the process's threads (calcurse has several).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
file_has() { [[ "$(<"$1")" == *"$2"* ]]; }

# --- the fixture: 600 reminders from today on, ten a day, some with a time ------------------
today=$(($(date -d "$(date +%F) UTC" +%s) / 86400 + 25568))  # day serial, 1 = 1 Jan 1900
rem() {
    printf ' %d \r\n %s \r\n%s\r\n 0 \r\nOT\r\nON\r\n%s\r\n\r\n\r\n' \
        "$(($1 + 1))" "$2" "$3" "$4"
}
make_dir() {
    local dir=$1 move=$2 i
    mkdir -p "$dir"
    for ((i = 1; i <= 600; i++)); do
        if ((i % 2)); then
            rem $((today + (i - 1) / 10)) .5 "12:00P" "$(printf 'Reminder %03d' "$i")"
        else
            rem $((today + (i - 1) / 10)) 0 "" "$(printf 'Reminder %03d' "$i")"
        fi
    done >"$dir/Personal.Dat"
    printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n %d \r\n 12 \r\n 0 \r\n' "$move" >"$dir/MEMORA.CFG"
}

# start NAME DIR PROGRAM... : a pane that waits on a fifo, its output piped to a file, then
# becomes the program when go NAME is called.
start() {
    local name=$1 dir=$2
    shift 2
    mkfifo "$WORK/$name.go"
    : >"$WORK/$name.out"
    tm -f /dev/null new-session -d -s "$name" -x 80 -y 25 -c "$dir" \
        "read _ <$(printf %q "$WORK/$name.go"); exec env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 $(printf '%q ' "$@")"
    tm set-option -t "$name" remain-on-exit on >/dev/null
    tm pipe-pane -t "$name" -o "cat >> $(printf %q "$WORK/$name.out")"
    sleep 0.3
}
go() { echo >"$WORK/$1.go"; }
# to_fifo NAME : the pane's output from now on through the fifo NAME.pipe instead of the
# file, so that a reader wakes at its first byte.
to_fifo() {
    mkfifo "$WORK/$1.pipe"
    tm pipe-pane -t "$1"
    tm pipe-pane -t "$1" -o "cat > $(printf %q "$WORK/$1.pipe")"
}
pid_of() { tm display -p -t "$1" '#{pane_pid}'; }
# wait_out NAME TEXT [FROM_BYTE] : until TEXT is in the pane's output after FROM_BYTE.
wait_out() {
    local f="$WORK/$1.out" from=${3:-0} i
    for ((i = 0; i < 20000; i++)); do
        if [ "$from" -eq 0 ]; then
            file_has "$f" "$2" && return 0
        else
            [[ "$(tail -c +"$((from + 1))" "$f")" == *"$2"* ]] && return 0
        fi
    done
    return 1
}
size_of() { stat -c %s "$WORK/$1.out"; }

results=()
say() {
    echo "$*"
    results+=("$*")
}

# The same 600 entries as calcurse appointments, ten a day from today on, in a private
# data folder (calcurse writes its configuration there on its first start).
cal_dir() {
    local dir=$1 i day
    mkdir -p "$dir"
    for ((i = 1; i <= 600; i++)); do
        day=$(date -d "+$(((i - 1) / 10)) days" +%m/%d/%Y)
        echo "$day @ 12:00 -> $day @ 12:00 |$(printf 'Reminder %03d' "$i")"
    done >"$dir/apts"
}

# --- baseline: tmux's own share of a launch and of a key's reply ---------------------------
# cat in raw mode answers a key with the key itself, at once.
start base "$WORK" bash -c 'stty raw -echo; printf "ready\n"; exec cat'
t0=$(now_ns)
go base
wait_out base ready
t1=$(now_ns)
to_fifo base
exec 4<"$WORK/base.pipe"
sleep 0.2
echoes=()
for k in 1 2 3 4 5 6 7 8 9 10; do
    t2=$(now_ns)
    tm send-keys -t base -l "q"
    IFS= read -r -N 1 -t 2 junk <&4
    t3=$(now_ns)
    echoes+=("$(ms "$t2" "$t3")")
    sleep 0.05
done
exec 4<&-
say "baseline (tmux alone): launch to first output $(ms "$t0" "$t1") ms;" \
    "key echo ms sorted: $(printf '%s\n' "${echoes[@]}" | sort -n | tr '\n' ' ')"

# --- launch to the first full main screen -----------------------------------------------------
make_dir "$WORK/warm" 1
make_dir "$WORK/launch" 1
# A first start puts the file in the exact form memora writes, so no start below saves.
start warm "$WORK/warm" "$MEMORA"
go warm
wait_out warm "Reminder 010"
sleep 0.5
tm send-keys -t warm Escape
sleep 0.5
cp "$WORK/warm/Personal.Dat" "$WORK/launch/Personal.Dat"

# launch_times PREFIX DIR TEXT1 TEXT2 PROGRAM... : five starts, each timed until both texts
# have been drawn; sets launches.
launch_times() {
    local prefix=$1 dir=$2 first=$3 last=$4 run name t0 t1 pid
    shift 4
    launches=()
    for run in 1 2 3 4 5; do
        name="$prefix$run"
        start "$name" "$dir" "$@"
        t0=$(now_ns)
        go "$name"
        wait_out "$name" "$first"
        wait_out "$name" "$last"
        t1=$(now_ns)
        pid=$(pid_of "$name")
        sleep 0.3
        launches+=("$(ms "$t0" "$t1") ms wall, $(ms 0 "$(cpu_ns "$pid")") ms CPU")
        tm kill-session -t "$name"
    done
}
launch_times launch "$WORK/launch" "ALT(H) for Help" "Reminder 010" "$MEMORA"
say "launch to the first full screen (5 runs): $(IFS=';'; echo "${launches[*]}")"

# --- a key's reply: Down to the next page drawn ------------------------------------------------
# The terminal gets only the cells that changed, so the reply is told by its first byte:
# with the border still, the only other output is the clock once a second, and each key
# goes out just after a clock tick. The pane's output runs through a fifo that this
# script reads, so it wakes at the first byte instead of polling.
drain() {
    local junk=""
    while IFS= read -r -d "" -t "$1" -N 65536 junk <&3 || [ -n "$junk" ]; do junk=""; done
}
# key_replies NAME DIR KEY PROGRAM... : 20 presses of KEY; sets walls, cpus and peak.
key_replies() {
    local name=$1 dir=$2 key=$3 pid junk c0 c1 t0 t1 n
    shift 3
    start "$name" "$dir" "$@"
    to_fifo "$name"
    exec 3<"$WORK/$name.pipe"
    go "$name"
    sleep 1
    drain 0.3
    pid=$(pid_of "$name")
    walls=() cpus=()
    for ((n = 0; n < 20; n++)); do
        drain 0.05
        IFS= read -r -N 1 -t 2 junk <&3  # a clock tick
        drain 0.02
        c0=$(cpu_ns "$pid")
        t0=$(now_ns)
        tm send-keys -t "$name" "$key"
        IFS= read -r -N 1 -t 2 junk <&3
        t1=$(now_ns)
        sleep 0.05
        c1=$(cpu_ns "$pid")
        walls+=("$(ms "$t0" "$t1")")
        cpus+=("$(ms "$c0" "$c1")")
    done
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    tm pipe-pane -t "$name"
    exec 3<&-
}
sorted() { printf '%s\n' "$@" | sort -n | tr '\n' ' '; }

make_dir "$WORK/keys" 0
cp "$WORK/launch/Personal.Dat" "$WORK/keys/"
key_replies keys "$WORK/keys" Down "$MEMORA"
first=$(printf 'Reminder %03d' 201)
tm capture-pane -t keys -p | grep -qF "$first" || say "(the pages did not turn as expected)"
say "Down to the next page (20 keys, border still): first byte of the reply, wall ms sorted: $(sorted "${walls[@]}")"
say "CPU per key in memora (the key, the redraw, and the idle steps of the same 50 ms), ms sorted: $(sorted "${cpus[@]}")"
say "peak memory after launch and 20 pages: ${peak} kB (VmHWM)"
tm send-keys -t keys Escape

# --- an idle minute, border moving and still, beside calcurse and the floor ---------------
# All at once, each in its own pane: CPU (schedstat), write system calls (syscw in
# /proc/<pid>/io), bytes to the terminal (pipe-pane), wake-ups (voluntary context
# switches: each is a sleep in poll() that ended) and peak memory. The floor is
# memora_idle_floor: a program that only wakes ten times a second (also with a
# moving-border frame's worth of bytes to write each time, and once a second with a clock
# digit's), what the kernel charges for that much on this machine whatever the program does.
writes_of() { awk '/^syscw:/ { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }
wakeups_of() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
make_dir "$WORK/moving" 1
make_dir "$WORK/still" 0
cp "$WORK/launch/Personal.Dat" "$WORK/moving/"
cp "$WORK/launch/Personal.Dat" "$WORK/still/"
idle_names=(moving still)
start moving "$WORK/moving" "$MEMORA"
start still "$WORK/still" "$MEMORA"
if command -v calcurse >/dev/null; then
    cal_dir "$WORK/calidle"
    start calidle "$WORK/calidle" calcurse -D "$WORK/calidle"
    idle_names+=(calidle)
fi
FLOOR="$BUILD/bench/memora_idle_floor"
if [ -x "$FLOOR" ]; then
    start floor_wake "$WORK" "$FLOOR" 100 0
    start floor_frame "$WORK" "$FLOOR" 100 850
    start floor_second "$WORK" "$FLOOR" 1000 6
    idle_names+=(floor_wake floor_frame floor_second)
fi
for name in "${idle_names[@]}"; do go "$name"; done
for mode in moving still; do wait_out "$mode" "Reminder 010"; done
[[ " ${idle_names[*]} " == *" calidle "* ]] && wait_out calidle "Reminder 001"
sleep 1
declare -A C0 B0 W0 V0 P
for name in "${idle_names[@]}"; do
    P[$name]=$(pid_of "$name")
    C0[$name]=$(cpu_ns "${P[$name]}")
    B0[$name]=$(size_of "$name")
    W0[$name]=$(writes_of "${P[$name]}")
    V0[$name]=$(wakeups_of "${P[$name]}")
done
sleep "$IDLE"
declare -A LABEL=([moving]="memora, border moving" [still]="memora, border still"
    [calidle]="calcurse" [floor_wake]="floor: waking 10 times a second"
    [floor_frame]="floor: waking 10 times a second, writing 850 bytes each time"
    [floor_second]="floor: waking once a second, writing 6 bytes each time")
for name in "${idle_names[@]}"; do
    pid=${P[$name]}
    c=$(($(cpu_ns "$pid") - C0[$name]))
    b=$(($(size_of "$name") - B0[$name]))
    w=$(($(writes_of "$pid") - W0[$name]))
    v=$(($(wakeups_of "$pid") - V0[$name]))
    say "idle ${IDLE} s, ${LABEL[$name]}: $(awk -v c="$c" -v w="$w" -v b="$b" -v v="$v" -v s="$IDLE" 'BEGIN {
        printf "CPU %.3f ms/s (%.1f ms a minute), %.1f writes/s, %.1f bytes/s (%.0f bytes a write), %.1f wake-ups/s",
            c / 1e6 / s, c / 1e6 * 60 / s, w / s, b / s, (w > 0 ? b / w : 0), v / s }')," \
        "peak $(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") kB"
done
for mode in moving still; do tm send-keys -t "$mode" Escape; done
for name in "${idle_names[@]}"; do tm kill-session -t "$name" 2>/dev/null; done

# --- the shared measuring script, as a cross-check of the idle figures ---------------------------
if [ -x "$HERE/tmux_measure.sh" ]; then
    make_dir "$WORK/tm_moving" 1
    cp "$WORK/launch/Personal.Dat" "$WORK/tm_moving/"
    say "tmux_measure.sh, border moving, $IDLE s: $("$HERE/tmux_measure.sh" -d "$WORK/tm_moving" \
        -t "$IDLE" -- "$MEMORA" | sed -n 's/^summary: *//p')"
fi

# --- calcurse alongside, when installed -------------------------------------------------------------
# The same 600 entries as its appointments, ten a day from today on, in a private data
# folder; its reply to a key is l (the next day's appointments drawn).
if command -v calcurse >/dev/null; then
    cal_dir "$WORK/cal"
    # A first start writes its configuration, so the measured starts only read.
    start calwarm "$WORK/cal" calcurse -D "$WORK/cal"
    go calwarm
    wait_out calwarm "Reminder 001"
    sleep 0.5
    tm kill-session -t calwarm
    launch_times cal "$WORK/cal" "OtherCmd" "Reminder 001" calcurse -D "$WORK/cal"
    say "calcurse, launch to the first full screen (5 runs): $(IFS=';'; echo "${launches[*]}")"
    key_replies calkeys "$WORK/cal" l calcurse -D "$WORK/cal"
    say "calcurse, l to the next day (20 keys): first byte of the reply, wall ms sorted: $(sorted "${walls[@]}")"
    say "calcurse, CPU per key, ms sorted: $(sorted "${cpus[@]}"); peak memory ${peak} kB (VmHWM)"
    tm kill-session -t calkeys
else
    say "calcurse: not installed, not measured"
fi

# Appended to the git-ignored results/bench.md, from which bench/RESULTS.md is written by hand.
RESULTS=${MEMORA_RESULTS:-$HERE/../results}
mkdir -p "$RESULTS"
{
    echo
    echo "## $(date +%F) memora_bench.sh ($(basename "$BUILD"), $(nproc) cores)"
    echo
    for line in "${results[@]}"; do echo "- $line"; done
} >>"$RESULTS/bench.md"
echo "results appended to $(readlink -f "$RESULTS")/bench.md"
