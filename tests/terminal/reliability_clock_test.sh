#!/usr/bin/env bash
# The clock under libfaketime in its running form (FAKETIME='@...'): a leap-day midnight
# with a reminder due after it, the turn of 1999 into 2000, the DST changes of
# Europe/Berlin and America/New_York, and a date error box that spans midnight: the date,
# TODAY and the midnight redraw are right, and the box's three seconds are three seconds
# of real time.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
cfg() { printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n'; }
serial() { echo $((($(date -u -d "$1" +%s) - $(date -u -d 1899-12-31 +%s)) / 86400)); }

# start_at DIR 'YYYY-MM-DD hh:mm:ss' [TZ] : memora with its clock started at that local time.
start_at() {
    tm kill-session -t main 2>/dev/null || true
    term_start "$1" "env TZ=${3:-UTC}" "$(clock_at "$2")" "$memora"
}
clock() { term_line 1 | grep -Eo '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' | head -1; }
# clock_shows REGEX : the top line's clock matches.
clock_shows() { [[ "$(clock)" =~ $1 ]]; }

# --- 29 February 2024, 23:59:58, with a reminder due on 1 March ----------------------------
leap="$TERM_WORK/leap"
mkdir -p "$leap"
cfg >"$leap/MEMORA.CFG"
printf ' %d \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\nDue on the first of March\r\n\r\n\r\n' $(($(serial 2024-03-01) + 1)) >"$leap/Personal.Dat"
start_at "$leap" "2024-02-29 23:59:58"
check "leap day shown" term_wait "Thu-Feb 29, 2024" 10
top_is() { term_line 1 | grep -qF "$1"; }
wait_top() {
    local i
    for ((i = 0; i < 80; i++)); do
        top_is "$1" && return 0
        sleep 0.1
    done
    return 1
}
check "after midnight the top line is redrawn for 1 March" wait_top "Fri-Mar 1, 2024"
check "the reminder is still listed" term_wait "Due on the first of March" 2
check "the clock runs past midnight" term_wait_for 5 clock_shows '^00:00:(0[1-9]|[1-5][0-9])$'
echo "# the clock after midnight: $(clock)"
term_keys Escape
check "quits" term_wait "[exited] 0" 10

# --- 1999 into 2000 --------------------------------------------------------------------------
y2k="$TERM_WORK/y2k"
mkdir -p "$y2k"
cfg >"$y2k/MEMORA.CFG"
: >"$y2k/Personal.Dat"
start_at "$y2k" "1999-12-31 23:59:58"
check "31 December 1999" term_wait "Fri-Dec 31, 1999" 10
check "1 January 2000" wait_top "Sat-Jan 1, 2000"
term_keys Escape
check "quits" term_wait "[exited] 0" 10

# --- DST changes: the clock follows local time across the step ----------------------------
for zone in "Europe/Berlin 2024-03-31 01:59:57 03:00:0" "America/New_York 2024-03-10 01:59:57 03:00:0" \
    "Europe/Berlin 2024-10-27 02:59:57 0[23]:00:0" "America/New_York 2024-11-03 01:59:57 01:00:0"; do
    read -r tz day time want <<<"$zone"
    d="$TERM_WORK/dst-${tz//\//-}-$day"
    mkdir -p "$d"
    cfg >"$d/MEMORA.CFG"
    : >"$d/Personal.Dat"
    start_at "$d" "$day $time" "$tz"
    check "$tz $day: main screen" term_wait "Current Reminder file>>" 10
    # (02:59:57 on the day the clocks go back happens twice; either may be taken.)
    check "$tz $day: the clock shows local time after the change" term_wait_for 10 clock_shows "^$want"
    echo "# $tz $day: the clock after the change: $(clock)"
    check "$tz $day: the date stays right" bash -c "tmux -L '$TERM_SOCKET' capture-pane -t main -p | sed -n 1p | grep -q '$(date -d "$day" '+%b') $((10#$(date -d "$day" +%d))), $(date -d "$day" +%Y)'"
    term_keys Escape
    term_wait "[exited] 0" 10 >/dev/null || true
done

# --- a date error box that spans midnight lasts three real seconds ----------------------------
box="$TERM_WORK/box"
mkdir -p "$box"
cfg >"$box/MEMORA.CFG"
: >"$box/Personal.Dat"
start_at "$box" "2024-02-29 23:59:55"
term_wait "Current Reminder file>>" 10 >/dev/null
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text a
term_wait "Reminder Entry Screen" 5 >/dev/null
term_keys Enter
term_wait "Please Enter the date (mm/dy/yr)-" 5 >/dev/null
term_keys Enter
term_wait "Date Error!" 5 >/dev/null
t0=$(date +%s.%N)
term_wait_gone "Date Error!" 10 >/dev/null
t1=$(date +%s.%N)
took=$(echo "$t1 - $t0" | bc 2>/dev/null || awk "BEGIN {print $t1 - $t0}")
check "the box spanning midnight lasts about three seconds ($took s)" \
    awk "BEGIN {exit !($took > 2.4 && $took < 4.0)}"
term_keys Escape
check "quits" term_wait "Current Reminder file>>" 10
term_finish
