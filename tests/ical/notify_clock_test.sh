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
libfaketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$libfaketime" ] || { echo "not ok - libfaketime is needed"; exit 1; }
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

# set_clock CASE "YYYY-MM-DD HH:MM:SS" : the case's fake clock shows that time from now on.
set_clock() { echo "+$(($(date -d "$2" +%s) - $(date +%s)))" >"$work/$1.clock.new" &&
    mv "$work/$1.clock.new" "$work/$1.clock"; }

# start CASE START TABLE : a watcher for the case on its own data, from fake time START.
start() {
    mkdir -p "$work/$1"
    "$MEMORA_MAKE_REMINDERS" "$work/$1" Personal.Dat <<<"$3"
    set_clock "$1" "$2"
    : >"$work/$1.log"
    LOG="$work/$1.log" LD_PRELOAD="$libfaketime" FAKETIME_NO_CACHE=1 \
        FAKETIME_TIMESTAMP_FILE="$work/$1.clock" \
        "$MEMORA_ICAL" -C "$work/$1" notify --command "$work/record" 2>"$work/$1.err" &
    pids+=($!)
}

# Forward: from 9:00:57, with a wake-up at 9:01, to 9:29:28 a second later; the wake-up
# comes at 9:29:30, 30 s before the 9:30 alarm (and lets go of 9:01, 28 minutes old).
start forward "2026-12-28 09:00:57" "12/28/26|9:02A|1|OT|ON|Wake-up||
12/28/26|9:31A|1|OT|ON|Forward||"
# Back: the 9:30 alarm rings at the start, 9:30:57; a second later the clock goes back to
# 9:29:56, and 9:30 comes again (the wake-up for 9:31, armed before, brings the watcher
# round in time).
start back "2026-12-28 09:30:57" "12/28/26|9:31A|1|OT|ON|Back||
12/28/26|9:32A|1|OT|ON|Wake-up||"
# Over: from 9:20:57, with a wake-up at 9:21, to 9:31:28; both minutes have passed, 9:21
# by ten minutes, 9:30 by one: both ring, late, once. A 9:20 alarm (rung at the start) is
# eleven minutes old by then and not rung again.
start over "2026-12-28 09:20:57" "12/28/26|9:21A|1|OT|ON|At the start||
12/28/26|9:22A|1|OT|ON|Wake-up||
12/28/26|9:31A|1|OT|ON|Over||"

# wait_for LOG TEXT SECONDS : until LOG holds TEXT.
wait_for() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do grep -qF -- "$2" "$1" && return 0; sleep 0.1; done
    return 1
}
# The steps come once the watchers have read their first clock, which back and over show by
# ringing at their start (on a busy machine a fixed pause could end before they are up).
# Forward shows nothing, and needs nothing: started after its step, it rings the same.
wait_for "$work/back.log" "Back" 20 || true
wait_for "$work/over.log" "At the start" 20 || true
set_clock forward "2026-12-28 09:29:28"
set_clock back "2026-12-28 09:29:56"
set_clock over "2026-12-28 09:31:28"

# ---- --once at the changes, meanwhile --------------------------------------------------------
# dst_once DIR "UTC TIME" : notify --once with the clock at that instant, in Berlin time.
dst_once() {
    TZ=Europe/Berlin LD_PRELOAD="$libfaketime" \
        FAKETIME="+$(($(TZ=UTC date -d "$2" +%s) - $(date +%s)))" \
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
    local berlin zone day time want
    while read -r berlin zone day time want; do
        echo "$berlin $zone|$want|$(dst_once "$1" "$day $time")"
    done <<<"$2"
}
same_columns() { ! grep -v '^\([^|]*\)|\([^|]*\)|\2$' <<<"$1" >&2; }
spring=$(dst_rows spring "$spring_table")
autumn=$(dst_rows autumn "$autumn_table")

wait_for "$work/forward.log" "Forward" 45 || true
sleep 2  # the back case's 9:30 has come again by now, and a repeat would show

# at_minute LOG HH:MM TEXT : LOG holds exactly "HH:MM:00|TEXT" or :01 (a second of fake time).
at_minute() { grep -qxE "$2:0[01]\|$(sed 's/[.[\*^$]/\\&/g' <<<"$3")" "$1"; }
show() { echo "--- $1:" >&2; cat "$work/$1.log" "$work/$1.err" >&2; }

check "forward to 30 s before: rings at the minute" at_minute "$work/forward.log" 09:30 "9:31A Forward" ||
    show forward
check "forward: the alarm the step skipped, 28 minutes before, is let go, and nothing else rings" \
    [ "$(wc -l <"$work/forward.log")" -eq 1 ]
check "back: the alarm rung before the step does not ring again" \
    [ "$(cat "$work/back.log")" = "09:30:57|9:31A Back" ] || show back
check "over: the minute stepped over rings once, late, as does the one ten minutes back" \
    [ "$(cut -d'|' -f2 "$work/over.log")" = "9:21A At the start
9:22A Wake-up
9:31A Over" ] || show over
check "over: late, when the watcher next looks" bash -c \
    'grep -qE "^09:31:(29|3[0-2])\|9:31A Over$" "$0"' "$work/over.log"
check "spring forward: the skipped hour's alarms at 03:00, in minute order" same_columns "$spring"
check "autumn: the repeated hour's alarm once" same_columns "$autumn"
check "nothing on standard error" bash -c '! [ -s "$0" ] && ! [ -s "$1" ] && ! [ -s "$2" ]' \
    "$work/forward.err" "$work/back.err" "$work/over.err"
finish
