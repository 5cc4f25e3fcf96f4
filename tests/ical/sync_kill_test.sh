#!/usr/bin/env bash
# A sync killed with SIGKILL at a random moment: the reminder file, the state file and
# every vdir item are each whole, and the next sync ends with exactly what a sync left
# alone ends with — nothing lost, nothing doubled. The sync being killed has every kind
# of step to do at once (items to write and remove, reminders to add and erase,
# conflicts). SYNC_KILL_TRIALS trials (a few here; `make soak` runs hundreds).
source "$MEMORA_SOURCE/tests/terminal/lib.sh"
source "$MEMORA_SOURCE/tests/ical/sync_support/lib.sh"
needs libfaketime python:icalendar
unset TZ
trials=${SYNC_KILL_TRIALS:-4}
n=${SYNC_KILL_REMINDERS:-300}
scenario() { "$PY" "$MEMORA_SOURCE/tests/ical/sync_support/scenario.py" "$@"; }
# Every memora-ical runs on the scenario's day, its clock started there and running on: a
# sync takes in only what is to come from the day it runs. The library is preloaded, with
# no faketime wrapper, so the pid a trial kills is the sync's own.
day="$(scenario day) 10:00:00"
ical() { run_at "$day" "$MEMORA_ICAL" "$@"; }
run_sync() { ical -C "$1/data" sync "$1/vdir"; }

# The starting point: synced once, then changed on both sides.
tpl=$TERM_WORK/template
mkdir -p "$tpl/data" "$tpl/vdir" "$TERM_WORK/phone"
scenario base "$n" | "$MEMORA_MAKE_REMINDERS" "$tpl/data" Personal.Dat
scenario foreign "$tpl/vdir" "$n"
run_sync "$tpl" >/dev/null 2>&1
scenario changed "$n" | "$MEMORA_MAKE_REMINDERS" "$tpl/data" Personal.Dat
scenario edit-vdir "$tpl/vdir"
scenario phone $((n / 10)) | "$MEMORA_MAKE_REMINDERS" "$TERM_WORK/phone" Personal.Dat
ical -C "$TERM_WORK/phone" export --vdir "$tpl/vdir.phone"
cp "$tpl"/vdir.phone/*.ics "$tpl/vdir/"
rm -r "$tpl/vdir.phone"

# What an uninterrupted sync makes of it, and how long it takes.
cp -a "$tpl" "$TERM_WORK/ref"
t0=$(date +%s%N)
run_sync "$TERM_WORK/ref" >/dev/null 2>&1
took_ms=$((($(date +%s%N) - t0) / 1000000))
[ "$took_ms" -gt 0 ] || took_ms=1
expected=$(scenario snapshot "$TERM_WORK/ref/data" "$TERM_WORK/ref/vdir")
echo "# an uninterrupted sync takes $took_ms ms"

# Where a kill landed: before the sync wrote anything, midway (some files written, the
# state not yet), or after the state.
fingerprint_of() { (cd "$1" && find data vdir -type f ! -name '*.state' -printf '%P %s\n' | sort; cat data/Personal.Dat) | md5sum; }
state_of() { cat "$1"/data/.*.state | md5sum; }
tpl_files=$(fingerprint_of "$tpl")
tpl_state=$(state_of "$tpl")
whole=0 same=0 quiet=0 before=0 midway=0 after=0
for ((t = 1; t <= trials; t++)); do
    w=$TERM_WORK/trial
    rm -rf "$w"
    cp -a "$tpl" "$w"
    LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$day" "$MEMORA_ICAL" -C "$w/data" sync "$w/vdir" >/dev/null 2>&1 &
    pid=$!
    delay=$((RANDOM * RANDOM % (took_ms + 5)))
    sleep "$(printf '0.%03d' "$delay")" 2>/dev/null || sleep "$((delay / 1000))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ "$(state_of "$w")" != "$tpl_state" ]; then
        after=$((after + 1))
    elif [ "$(fingerprint_of "$w")" != "$tpl_files" ]; then
        midway=$((midway + 1))
    else
        before=$((before + 1))
    fi
    # Each file whole as the kill left it: the reminder file loads, every item parses,
    # the state reads (the next sync refuses a damaged one).
    ok=1
    ical -C "$w/data" agenda >/dev/null || ok=0
    scenario check-vdir "$w/vdir" || ok=0
    [ "$ok" = 1 ] && whole=$((whole + 1))
    if ! run_sync "$w" >/dev/null; then
        echo "trial $t: the sync after the kill failed"
    fi
    got=$(scenario snapshot "$w/data" "$w/vdir")
    if [ "$got" = "$expected" ]; then
        same=$((same + 1))
    else
        echo "trial $t (kill after ${delay} ms): not what an uninterrupted sync gives"
        diff <(echo "$expected") <(echo "$got") | head -10
    fi
    [ -z "$(run_sync "$w")" ] && quiet=$((quiet + 1))
done
echo "FIGURE: $trials kills during a sync of $n reminders ($before before its first write, $midway midway, $after after the state): $whole left every file whole, $same ended as an uninterrupted sync, $quiet then had nothing more to do"
check "every kill left the reminder file, the state and the vdir whole" [ "$whole" -eq "$trials" ]
check "every sync after a kill ended as an uninterrupted sync" [ "$same" -eq "$trials" ]
check "and a sync after that had nothing to do" [ "$quiet" -eq "$trials" ]
term_finish
