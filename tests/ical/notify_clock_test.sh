#!/usr/bin/env bash
# memora-ical notify when the clock is set, under libfaketime with a stepped timestamp
# file (FAKETIME_TIMESTAMP_FILE, read at every clock call): a step forward to 30 s before
# an alarm minute rings it at that minute; a step back after an alarm rang does not ring it
# again; a step over an alarm minute rings it once, late, within the ten-minute rule, and
# lets go of an older one. And --once at the daylight saving changes of Europe/Berlin, by
# the system's tz database: the skipped spring hour's alarms at its end, in minute order;
# the repeated autumn hour once.
#
# libfaketime moves only what the program reads, not the kernel's clock, so the watcher's
# timerfd is never cancelled by a step here (the kernel does that for a real clock set;
# notify_watch_test.cpp steps a clock of the test's own for that). Each case therefore
# has an alarm shortly after the start, whose timer, armed before the step, wakes the
# watcher after it; what the watcher does from there is the real program on the real
# clock calls. The three cases run side by side, at the real clock's pace.
source "$(dirname "$0")/lib.sh"
: "${MEMORA_MAKE_REMINDERS:?set by ctest}"
needs libfaketime
pids=()
on_exit 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done'

export TZ=UTC XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY FAKETIME

cat >"$work/record" <<'SH'
#!/bin/sh
for last; do :; done
printf '%s|%s\n' "$(date '+%H:%M:%S')" "$last" >>"$LOG"
SH
chmod +x "$work/record"

# The cases' fixed day. Another (past, today or to come) can be given to try the test
# against a clock far from it; the steps are offsets from the real clock to that day.
day=${NOTIFY_CLOCK_DAY:-2026-12-28}
mdy=$(date -d "$day" +%-m/%-d/%y)

# offset_to "YYYY-MM-DD HH:MM:SS" : libfaketime's offset from the real clock to that time
# (in the zone of TZ), with its sign whichever side of now it lies.
offset_to() { printf '%+d\n' $(($(date -d "$1" +%s) - $(date +%s))); }

# set_clock CASE HH:MM:SS : the case's fake clock shows that time of the day from now on.
set_clock() { offset_to "$day $2" >"$work/$1.clock.new" && mv "$work/$1.clock.new" "$work/$1.clock"; }

# start CASE START TABLE : a watcher for the case on its own data, from fake time START.
start() {
    mkdir -p "$work/$1"
    "$MEMORA_MAKE_REMINDERS" "$work/$1" Personal.Dat <<<"$3"
    set_clock "$1" "$2"
    : >"$work/$1.log"
    LOG="$work/$1.log" LD_PRELOAD="$FAKETIME_LIB" FAKETIME_NO_CACHE=1 \
        FAKETIME_TIMESTAMP_FILE="$work/$1.clock" \
        "$MEMORA_ICAL" -C "$work/$1" notify --command "$work/record" 2>"$work/$1.err" &
    pids+=($!)
}

# Each case starts 20 s before a wake-up minute, with an alarm that rings at once; its step
# comes as soon as that alarm has rung (so the watcher has read its first clock), and the
# wake-up's timer, armed before the step, brings the watcher round after it. Twenty seconds
# leave a busy machine room to ring and step before the wake-up's minute comes unstepped.
#
# Forward: from 9:00:40 to 9:29:28; the wake-up comes before 9:30 by the new clock, and the
# 9:30 alarm rings at its minute (the 9:01 wake-up, 28 minutes old by then, is let go).
start forward 09:00:40 "$mdy|9:01A|1|OT|ON|At the start||
$mdy|9:02A|1|OT|ON|Wake-up||
$mdy|9:31A|1|OT|ON|Forward||"
# Back: the 9:30 alarm rings at the start, 9:30:40; the clock goes back to 9:29:56, and
# 9:30 comes again: it does not ring again. The 9:31 wake-up rings at its minute, the sign
# that 9:30 has come and gone.
start back 09:30:40 "$mdy|9:31A|1|OT|ON|Back||
$mdy|9:32A|1|OT|ON|Wake-up||"
# Over: from 9:20:40 to 9:31:28; both the wake-up's 9:21 and the 9:30 alarm have passed, by
# ten minutes and by one: both ring, late, once, when the watcher next looks. The 9:20 alarm
# (rung at the start) is eleven minutes old by then and not rung again.
start over 09:20:40 "$mdy|9:21A|1|OT|ON|At the start||
$mdy|9:22A|1|OT|ON|Wake-up||
$mdy|9:31A|1|OT|ON|Over||"

# wait_for LOG TEXT SECONDS : until LOG holds TEXT.
wait_for() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do grep -qF -- "$2" "$1" && return 0; sleep 0.1; done
    return 1
}
# step CASE AT_START HH:MM:SS : the case's clock steps once its start alarm has rung. The
# offsets before and after give the fake time at which the wake-up's timer fires:
# the wake-up's minute by the old clock, moved by what the step moved the clock.
step() {
    wait_for "$work/$1.log" "$2" 20 || true
    local before after
    before=$(cat "$work/$1.clock")
    set_clock "$1" "$3"
    after=$(cat "$work/$1.clock")
    echo $((after - before)) >"$work/$1.moved"
}
step forward "At the start" 09:29:28
step back "Back" 09:29:56
step over "At the start" 09:31:28

# ---- --once at the changes, meanwhile --------------------------------------------------------
# dst_once DIR "UTC TIME" : notify --once with the clock at that instant, in Berlin time.
dst_once() {
    TZ=Europe/Berlin LD_PRELOAD="$FAKETIME_LIB" FAKETIME=$(TZ=UTC offset_to "$2") \
        "$MEMORA_ICAL" -C "$work/$1" notify --once | tr '\n' ','
}
mkdir -p "$work/spring" "$work/autumn"
"$MEMORA_MAKE_REMINDERS" "$work/spring" Personal.Dat <<'TABLE'
3/28/27|2:00A|1|OT|ON|1:59||
3/28/27|2:11A|1|OT|ON|2:10||
3/28/27|2:16A|1|OT|ON|2:15||
3/28/27|2:56A|1|OT|ON|2:55||
3/28/27|3:01A|1|OT|ON|3:00||
3/28/27|3:02A|1|OT|ON|3:01||
TABLE
"$MEMORA_MAKE_REMINDERS" "$work/autumn" Personal.Dat <<'TABLE'
10/31/27|2:31A|1|OT|ON|2:30||
10/31/27|3:01A|1|OT|ON|3:00||
TABLE
# Berlin time          UTC                 rings
spring_table="01:59 CET   2027-03-28 00:59:20 2:00A 1:59,
03:00 CEST  2027-03-28 01:00:20 2:11A 2:10,2:16A 2:15,2:56A 2:55,3:01A 3:00,
03:01 CEST  2027-03-28 01:01:20 3:02A 3:01,"
autumn_table="02:30 CEST  2027-10-31 00:30:20 2:31A 2:30,
02:30 CET   2027-10-31 01:30:20 
03:00 CET   2027-10-31 02:00:20 3:01A 3:00,"
dst_rows() {  # dst_rows DIR TABLE : "BERLIN ZONE|WANT|RANG" for each row of the table
    local berlin zone utc_day time want
    while read -r berlin zone utc_day time want; do
        echo "$berlin $zone|$want|$(dst_once "$1" "$utc_day $time")"
    done <<<"$2"
}
same_columns() { ! grep -v '^\([^|]*\)|\([^|]*\)|\2$' <<<"$1" >&2; }
spring=$(dst_rows spring "$spring_table")
autumn=$(dst_rows autumn "$autumn_table")

wait_for "$work/forward.log" "Forward" 60 || true
wait_for "$work/back.log" "Wake-up" 90 || true  # 9:30 has come again by then and gone

# at_minute LOG HH:MM TEXT : LOG holds exactly "HH:MM:00|TEXT" or :01 (a second of fake time).
at_minute() { grep -qxE "$2:0[01]\|$(sed 's/[.[\*^$]/\\&/g' <<<"$3")" "$1"; }
# texts LOG : the texts rung, sorted: alarms of one look are delivered side by side, and
# their recorders may write in either order.
texts() { cut -d'|' -f2 "$1" | sort; }
# rung_at_wake CASE HH:MM TEXT : TEXT rang when the watcher woke for the wake-up minute HH:MM
# of the old clock, by the stepped clock (within the few seconds a delivery takes).
rung_at_wake() {
    local wake got
    wake=$(($(date -ud "1970-01-01 $2" +%s) + $(cat "$work/$1.moved")))
    got=$(grep -F "|$3" "$work/$1.log" | head -n 1 | cut -d'|' -f1) || return 1
    got=$(date -ud "1970-01-01 $got" +%s) || return 1
    ((got >= wake - 1 && got <= wake + 3))
}
show() { echo "--- $1:" >&2; cat "$work/$1.log" "$work/$1.err" >&2; }
# expect CASE NAME CONDITION... : a check of CASE's watcher, whose log and errors are shown
# when it fails.
expect() {
    local case=$1 before=$FAILURES
    shift
    check "$@"
    ((FAILURES == before)) || show "$case"
}

expect forward "forward to 30 s before: rings at the minute" \
    at_minute "$work/forward.log" 09:30 "9:31A Forward"
expect forward "forward: the alarm the step skipped, 28 minutes before, is let go, and nothing else rings" \
    [ "$(texts "$work/forward.log")" = "9:01A At the start
9:31A Forward" ]
expect back "back: the alarm rung before the step does not ring again" \
    [ "$(texts "$work/back.log")" = "9:31A Back
9:32A Wake-up" ]
expect back "back: the next minute rings at its time" at_minute "$work/back.log" 09:31 "9:32A Wake-up"
expect over "over: the minute stepped over rings once, late, as does the one ten minutes back" \
    [ "$(texts "$work/over.log")" = "9:21A At the start
9:22A Wake-up
9:31A Over" ]
expect over "over: late, when the watcher next looks" rung_at_wake over 09:21:00 "9:31A Over"
check "spring forward: the skipped hour's alarms at 03:00, in minute order" same_columns "$spring"
check "autumn: the repeated hour's alarm once" same_columns "$autumn"
check "nothing on standard error" bash -c '! [ -s "$0" ] && ! [ -s "$1" ] && ! [ -s "$2" ]' \
    "$work/forward.err" "$work/back.err" "$work/over.err"
finish
