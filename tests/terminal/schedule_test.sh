#!/usr/bin/env bash
# Reminders moving on over days in a real terminal: memora is started on one date and
# quit with Esc, then started again days later (the dates faked); each start's update
# pass leaves past-occurrence copies, successors with the next dates, and erases copies
# more than three days old. The reminder file is checked record by record every time.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
dir="$TERM_WORK/schedule"
mkdir -p "$dir"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
printf 'Personal.Dat\r\n 0 \r\n' >"$dir/ActFile.Dat"

# record DATE+1 TIMEFRACTION TIMETEXT WARNING KIND STATUS NOTE1 : one record, CR LF lines.
record() { printf ' %s \r\n %s \r\n%s\r\n %s \r\n%s\r\n%s\r\n%s\r\n\r\n\r\n' "$@"; }

# Day serials (the file holds serial + 1): 2/25/96 35119, 2/29/96 35123, 3/1/96 35124,
# 3/2/96 35125, 3/8/96 35131, 4/6/96 35160, 2/29/00 36584.
{
    record 35120 0 "" 1000 OT ON "An old copy"
    record 35125 .375 9:00A 15 WK ON "Weekly staff meeting"
    record 35125 0 "" 0 OT ON "Dentist"
    record 35125 0 "" 0 WK TD "Hidden weekly"
    record 35126 0 "" 0 MN ON "Monthly club"
    record 35124 0 "" 0 YR ON "Leap day party"
} >"$dir/Personal.Dat"

# start_on DATE : memora on that (faked) date, at its main screen.
start_on() {
    tm kill-session -t main 2>/dev/null || true
    term_start "$dir" faketime "'$1 09:00:00'" "$memora"
    term_wait "Current Reminder file>>" 10
}
quit() {
    term_keys Escape
    term_wait "[exited] 0" 10
}
# file_is RECORD... : the reminder file holds exactly these records, in this order.
file_is() {
    local r
    if ! cmp -s "$dir/Personal.Dat" <(for r in "$@"; do eval "record $r"; done); then
        echo "Personal.Dat holds:" >&2
        tr -d '\r' <"$dir/Personal.Dat" | paste -sd '|' >&2
        return 1
    fi
}
screen_lacks() { ! term_screen | grep -qF -- "$1"; }

# --- Friday 1 March 1996 --------------------------------------------------------------------
# The old copy (2/25) is more than three days back and goes; the annual reminder of 2/29
# is a day late: a copy stays and its successor is 2/29/00. Nothing dated today moves.
check "main screen on 3/1/96" start_on 1996-03-01
check "today's date on the top line" term_wait "Fri-Mar 1, 1996" 5
check "today's reminder listed" term_wait "Weekly staff meeting" 5
check "the hidden reminder stays hidden" screen_lacks "Hidden weekly"
check "Esc quits" quit
check "file after 3/1/96" file_is \
    '35124 0 "" 1000 YR ON "Leap day party"' \
    '35125 0 "" 0 OT ON "Dentist"' \
    '35125 0 "" 0 WK TD "Hidden weekly"' \
    '35125 .375 9:00A 15 WK ON "Weekly staff meeting"' \
    '35126 0 "" 0 MN ON "Monthly club"' \
    '36585 0 "" 0 YR ON "Leap day party"'

# --- Monday 4 March 1996 --------------------------------------------------------------------
# Three days later: the copy of 2/29 goes; everything of 3/1 and 3/2 becomes a copy, the
# repeating ones with successors (weekly 3/8, monthly first Saturday 4/6); the temporarily
# deleted reminder comes back, copy and successor both "ON".
check "main screen on 3/4/96" start_on 1996-03-04
check "the hidden reminder is back" term_wait "Hidden weekly" 5
check "Esc quits again" quit
check "file after 3/4/96" file_is \
    '35125 0 "" 1000 OT ON "Dentist"' \
    '35125 0 "" 1000 WK ON "Hidden weekly"' \
    '35125 .375 9:00A 1015 WK ON "Weekly staff meeting"' \
    '35126 0 "" 1000 MN ON "Monthly club"' \
    '35132 0 "" 0 WK ON "Hidden weekly"' \
    '35132 .375 9:00A 15 WK ON "Weekly staff meeting"' \
    '35161 0 "" 0 MN ON "Monthly club"' \
    '36585 0 "" 0 YR ON "Leap day party"'

# --- Tuesday 5 March 1996 -------------------------------------------------------------------
# The copies of 3/1 are now four days old and go; the copy of 3/2 is kept a day longer.
check "main screen on 3/5/96" start_on 1996-03-05
check "Esc quits once more" quit
check "file after 3/5/96" file_is \
    '35126 0 "" 1000 MN ON "Monthly club"' \
    '35132 0 "" 0 WK ON "Hidden weekly"' \
    '35132 .375 9:00A 15 WK ON "Weekly staff meeting"' \
    '35161 0 "" 0 MN ON "Monthly club"' \
    '36585 0 "" 0 YR ON "Leap day party"'

term_finish
