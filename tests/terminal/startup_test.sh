#!/usr/bin/env bash
# Starting memora in a real terminal, as a new user would: the new-start box in an empty
# directory, Esc and Alt-C, the next start, the date under faketime, a damaged reminder
# file, and the run lock against a second memora in the same directory.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
# Every start is on Saturday 3 February 2001 (its clock running on from 10:00:00).
on_date=$(clock_at '2001-02-03 10:00:00')
default_cfg() { printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n'; }

# restart DIR COMMAND... : a fresh session for the next start.
restart() {
    tm kill-session -t main 2>/dev/null || true
    term_start "$@"
}
is_empty_dir() { [ -z "$(ls -A "$1")" ]; }
clock_text() { term_line 1 | cut -c52-59; }
is_time() { [[ $1 =~ ^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]]; }
# A listing with sizes and checksums, to show that nothing was touched.
fingerprint() { (cd "$1" && ls -A | sort | while read -r f; do cksum "$f"; done); }
# The pid of the memora started in the session (the pane's shell runs it as its child; the
# fake clock is set in its environment, with no wrapper process in between).
memora_pid() { ps -o pid= --ppid "$(tm list-panes -t main -F '#{pane_pid}')" | tr -d ' '; }

# --- a new start: the box, its clock, Esc -------------------------------------------------
fresh="$TERM_WORK/fresh"
mkdir -p "$fresh"
term_start "$fresh" "$on_date" "$memora"
check "new-start box" term_wait "- Optional New Start -" 10
check "first line of the box" term_wait "Data Files Not Found-If This is A New Start" 2
check "second line of the box" term_wait "Press ALT(C) to Continue or <Esc> To Exit" 2
t1=$(clock_text)
check "the time at row 1, column 52" is_time "$t1"
clock_moved() { [ "$(clock_text)" != "$t1" ]; }
check "the clock runs while the box waits" term_wait_for 5 clock_moved
# The clock has ticked on in the box's wait: the box has been waiting since before then.
check "nothing created while the box waits" is_empty_dir "$fresh"
term_keys Escape
check "Esc ends the program" term_wait "[exited] 0" 10
check "Esc creates nothing" is_empty_dir "$fresh"

# --- Alt-C creates the files and reaches the main screen ----------------------------------
restart "$fresh" "$on_date" "$memora"
check "new-start box again" term_wait "- Optional New Start -" 10
term_keys M-c
check "main screen after Alt-C" term_wait "Current Reminder file>>" 10
check "an empty Personal.Dat" test -f "$fresh/Personal.Dat" -a ! -s "$fresh/Personal.Dat"
check "the default MEMORA.CFG" cmp -s "$fresh/MEMORA.CFG" <(default_cfg)
check "no other file" test "$(ls -A "$fresh" | sort | tr '\n' ' ')" = "MEMORA.CFG Personal.Dat "
term_keys Escape
check "Esc on the main screen quits" term_wait "[exited] 0" 10

# --- the next start goes straight to the main cycle, on the faked date --------------------
restart "$fresh" "$on_date" "$memora"
check "main screen at once" term_wait "Current Reminder file>>" 10
check "no new-start box" bash -c "! tmux -L '$TERM_SOCKET' capture-pane -t main -p | grep -qF 'Optional New Start'"
check "TODAY is the faked date" term_wait "Sat-Feb 3, 2001" 5
term_keys Escape
check "quits again" term_wait "[exited] 0" 10
check "the files are unchanged" cmp -s "$fresh/MEMORA.CFG" <(default_cfg)

# --- a damaged reminder file ends the program, untouched ----------------------------------
damaged="$TERM_WORK/damaged"
mkdir -p "$damaged"
printf ' 36527 \r\n 0 \r\n\r\n' >"$damaged/Personal.Dat"
cp "$damaged/Personal.Dat" "$TERM_WORK/damaged.orig"
restart "$damaged" "$on_date" "$memora"
check "the message names the file and the error number" \
    term_wait "memora: cannot read Personal.Dat: run-time error 62" 10
check "ends with a failure status" term_wait "[exited] 1" 5
check "the damaged file is unchanged" cmp -s "$damaged/Personal.Dat" "$TERM_WORK/damaged.orig"
check "start-up went no further" test ! -e "$damaged/MEMORA.CFG"

# --- the run lock ---------------------------------------------------------------------------
restart "$fresh" "$on_date" "$memora"
check "first memora runs" term_wait "Current Reminder file>>" 10
before=$(fingerprint "$fresh")
# (Refused at the run lock, before it reads the clock or a reminder file: it needs no fake
# clock.)
second=$(cd "$fresh" && "$memora" </dev/null 2>&1 >/dev/null; echo "status $?")
check "a second memora is refused in plain words" \
    grep -qF "memora is already running in this directory" <<<"$second"
check "the refused memora fails" grep -qF "status 1" <<<"$second"
check "the refused memora touched no file" test "$before" = "$(fingerprint "$fresh")"
term_keys Escape
check "first memora ends" term_wait "[exited] 0" 10

restart "$fresh" "$on_date" "$memora"
check "memora starts normally after the first has ended" term_wait "Current Reminder file>>" 10
pid=$(memora_pid)
check "found the running memora" test -n "$pid"
kill -KILL "$pid"
check "killed" term_wait "[exited] 137" 10

restart "$fresh" "$on_date" "$memora"
check "memora starts normally after one was killed" term_wait "Current Reminder file>>" 10
term_keys Escape
check "and quits" term_wait "[exited] 0" 10

term_finish
