#!/usr/bin/env bash
# Two instances: while memora runs, a second run in its directory is refused; the lock
# goes with a memora killed by SIGKILL; and runs that race each other for the directory
# (load, add one reminder, save, under the run lock) never lose an update.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
driver="${MEMORA_RELIABILITY_DRIVER:-$MEMORA_BUILD/tests/reliability/memora_reliability_driver}"
dir="$TERM_WORK/d"
mkdir -p "$dir"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
: >"$dir/Personal.Dat"

# The clock in memora's own environment: the pid the pane's shell started is memora's.
term_start "$dir" "$(clock_at '2001-02-03 10:00:00')" "$memora"
check "memora runs" term_wait "Current Reminder file>>" 10
# (Refused at the run lock, before it reads the clock or a reminder file.)
check "a second memora is refused" \
    bash -c "cd '$dir' && ! '$memora' </dev/null >/dev/null 2>&1"
check "a run of the store code is refused too" test "$("$driver" lock-save "$dir" intruder)" = busy
check "the refused runs changed nothing" test ! -s "$dir/Personal.Dat"
pid=$(ps -o pid= --ppid "$(tm list-panes -t main -F '#{pane_pid}')" | tr -d ' ')
kill -KILL "$pid"
check "memora killed" term_wait "[exited] 137" 10
check "the lock went with it" test "$("$driver" lock-save "$dir" after-kill)" = saved

# Races: four runs started together, thirty times. Each that gets the lock loads, adds its
# reminder and saves; each refused one changes nothing. Every saved tag must be in the file.
rounds=${RELIABILITY_LOCK_ROUNDS:-30}
saved=0 busy=0
for ((i = 0; i < rounds; i++)); do
    for w in 1 2 3 4; do
        "$driver" lock-save "$dir" "tag-$i-$w" >"$TERM_WORK/out-$i-$w" &
    done
    wait
    for w in 1 2 3 4; do
        case $(cat "$TERM_WORK/out-$i-$w") in
            saved) saved=$((saved + 1)); echo "tag-$i-$w" >>"$TERM_WORK/saved" ;;
            busy) busy=$((busy + 1)) ;;
            *) echo "run $i-$w: $(cat "$TERM_WORK/out-$i-$w")" >&2 ;;
        esac
    done
done
lost=0
while read -r tag; do
    grep -qx "$tag" <(tr -d '\r' <"$dir/Personal.Dat") || lost=$((lost + 1))
done <"$TERM_WORK/saved"
check "some races were refused, some saved ($saved saved, $busy refused)" test "$saved" -gt 0 -a "$busy" -gt 0
check "no saved update lost" test "$lost" -eq 0
check "every run either saved or was refused" test $((saved + busy)) -eq $((rounds * 4))
check "the file holds exactly the saved reminders" \
    test "$(($(wc -l <"$dir/Personal.Dat") / 9))" -eq $((saved + 1))
echo "FIGURE: run lock: a second memora refused while one runs, the lock gone after SIGKILL; $((rounds * 4)) racing runs, $saved saved, $busy refused, $lost updates lost"
term_finish
