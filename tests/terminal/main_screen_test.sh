#!/usr/bin/env bash
# The main screen in a real terminal, as a user with a reminder file sees it: the frame and
# its texts, the colours by date, the running clock, the moving (and the still) border,
# paging with the keys, and the mouse on the list.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # ${var:i:n} below counts characters

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
FAKE_NOW="1996-03-07 09:00:00"  # a Thursday; day serial 35130

# rem SERIAL NOTE [FRACTION TIMETEXT] : one reminder in the file's nine CR LF lines.
rem() {
    printf ' %d \r\n %s \r\n%s\r\n 0 \r\nOT\r\nON\r\n%s\r\n\r\n\r\n' \
        "$(($1 + 1))" "${3:-0}" "${4:-}" "$2"
}
cfg() { printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n %d \r\n 12 \r\n 0 \r\n' "$1"; }

make_dir() {
    local dir=$1 move=$2 i
    mkdir -p "$dir"
    {
        rem 35127 "Three days back"
        rem 35130 "Lunch today" .5 "12:00P"
        for i in $(seq 1 12); do rem $((35130 + i)) "Future $i"; done
    } >"$dir/Personal.Dat"
    cfg "$move" >"$dir/MEMORA.CFG"
}

line_has() { term_line "$1" | grep -qF -- "$2"; }
# cut_line ROW COL LEN : characters of a screen row (cut would count bytes).
cut_line() {
    local l
    l=$(term_line "$1")
    echo "${l:$(($2 - 1)):$3}"
}
# cell_is ROW COL "fg bg", after term_read_cells.
cell_is() {
    local got=${CELL[$1,$2]:-none}
    got=${got% * *}
    [ "$got" = "$3" ] || { echo "cell $1,$2: [$got] want [$3]" >&2; return 1; }
}
sgr_press() { term_keys -l $'\e'"[<0;$2;$1M"$'\e'"[<0;$2;$1m"; }  # row col

# --- the screen as drawn --------------------------------------------------------------------
dir="$TERM_WORK/moving"
make_dir "$dir" 1
term_start "$dir" faketime "'$FAKE_NOW'" "$memora"
check "main screen" term_wait "Current Reminder file>>  Personal" 10
check "frame top with the title" line_has 2 "╔══════════════════╤══ Current Reminder file>>  Personal ═"
check "headings" line_has 3 "║      Date        │ Time │                    Notes                  │ Ref #║"
check "divider line under the headings" line_has 4 "╠══════════════════╪══════╪══════"
check "separator rows" line_has 6 "╟──────────────────┼──────┼──────"
check "bottom line" line_has 24 "╚═══════ Press ALT(X) to Exit -  ALT(M) for Menu -  ALT(H) for Help ══╧══════╝"
check "three days back is the first line" line_has 5 "║ Mon-Mar 4, 1996  │      │ Three days back"
check "today's line with its 12-hour time at column 22" line_has 7 "║ Thu-Mar 7, 1996  │12:00P│ Lunch today"
check "reference numbers right-aligned at column 73" test "$(cut_line 7 72 8)" = "│   2  ║"
check "today's date on the top line" test "$(cut_line 1 22 15)" = "Thu-Mar 7, 1996"
term_read_cells
# PC colours on the terminal's: 3 cyan is 36/46, 0 black 30/40, 8 dark grey 90.
check "the frame in black on cyan" cell_is 2 2 "30 46"
check "the title in inverse" cell_is 2 30 "36 40"
check "the past line in dark grey" cell_is 5 4 "90 46"
check "today's line in cyan on black" cell_is 7 4 "36 40"
check "a later line in black on cyan" cell_is 9 4 "30 46"
check "the bottom line in yellow on black" cell_is 24 12 "93 40"
check "the top line in the border colours" cell_is 1 22 "96 44"

# --- the clock and the border ---------------------------------------------------------------
clock_now() { cut_line 1 52 8; }
t1=$(clock_now)
b1=$(term_line 25)
clock_moved() { [ "$(clock_now)" != "$t1" ]; }
border_moved() { [ "$(term_line 25)" != "$b1" ]; }
check "the clock shows the faked time" grep -qE '^09:0[0-9]:[0-5][0-9]$' <<<"$t1"
check "the clock runs" term_wait_for 5 clock_moved
check "the border moves" term_wait_for 5 border_moved
check "the border is made of shades" grep -qE '^[░▒▓]+$' <<<"$(term_line 25)"

# --- paging ---------------------------------------------------------------------------------
term_keys Down
check "Down shows the second page" term_wait "Future 9 " 5
check "the second page starts with the eleventh" line_has 5 "Future 9 "
check "and holds four lines" line_has 11 "Future 12"
check "nothing below them" bash -c "! tmux -L '$TERM_SOCKET' capture-pane -t main -p | sed -n 13p | grep -q Future"
term_keys PgDn
check "PgDn at the end goes back to the top" term_wait "Three days back" 5
term_keys PgDn
term_wait "Future 9 " 5 >/dev/null
term_keys Home
check "Home returns to the first page" term_wait "Three days back" 5

# --- the mouse ------------------------------------------------------------------------------
# Down after the click turns the page only on the main screen: once the second page shows,
# the click before it has been read.
sgr_press 6 40
term_keys Down
check "a click on a separator: the main screen still takes keys" term_wait "Future 9 " 5
check "a click on a separator does nothing" bash -c "! tmux -L '$TERM_SOCKET' capture-pane -t main -p | grep -qF 'Erase Permanently'"
term_keys Home
term_wait "Three days back" 5 >/dev/null
sgr_press 7 40
check "a click on a line opens the action menu" term_wait "Erase Permanently" 5
term_read_cells
check "the clicked line's number is marked white on red" cell_is 7 76 "97 41"
term_keys Escape
check "Esc closes the action menu" term_wait_gone "Erase Permanently" 5
check "and the main screen is back" term_wait "Lunch today" 5
term_keys Escape
check "Esc on the main screen quits" term_wait "[exited] 0" 10

# --- the still border -----------------------------------------------------------------------
tm kill-session -t main
dir="$TERM_WORK/still"
make_dir "$dir" 0
term_start "$dir" faketime "'$FAKE_NOW'" "$memora"
check "main screen with a still border" term_wait "Current Reminder file>>" 10
term_wait "ALT(H) for Help" 5 >/dev/null  # the frame's last row: the screen is whole
b1=$(term_line 25)
# Two ticks of the clock on the top line: a second and more of the main screen's wait, in
# which a moving border would have taken ten steps.
t1=$(clock_now)
check "the clock ticks" term_wait_for 5 clock_moved
t1=$(clock_now)
check "and ticks again" term_wait_for 5 clock_moved
check "the still border stays" test "$b1" = "$(term_line 25)"
check "and is drawn" grep -qE '^[░▒▓]+$' <<<"$b1"
term_keys M-x
check "Alt-X quits" term_wait "[exited] 0" 10

# --- the alarm bell -------------------------------------------------------------------------
# The faked clock starts at 09:00:00 and runs. Due now: 9:05A with 5 minutes' warning. Never
# ringing: the same alarm temporarily deleted, and 9:00A without a warning. The bell is a BEL
# byte written to the terminal, caught from the pane's output.
tm kill-session -t main
dir="$TERM_WORK/alarm"
mkdir -p "$dir"
alarm() { printf ' 35131 \r\n %s \r\n%s\r\n %d \r\nOT\r\n%s\r\n%s\r\n\r\n\r\n' "$@"; }
{
    alarm .3784722 "9:05A" 5 ON "Due now"
    alarm .3784722 "9:05A" 5 TD "Deleted for now"
    alarm .375 "9:00A" 0 ON "No warning"
} >"$dir/Personal.Dat"
cfg 1 >"$dir/MEMORA.CFG"
term_start "$dir" faketime -f "'@1996-03-07 09:00:00'" "$memora"
check "main screen with the alarm" term_wait "Due now" 10
bells="$TERM_WORK/bells.out"
: >"$bells"
tm pipe-pane -t main -o "cat >>'$bells'"
t0=$(date +%s.%N)
sleep 3.5
tm pipe-pane -t main
t1=$(date +%s.%N)
rung=$(tr -cd '\a' <"$bells" | wc -c)
# About once a second for the one due reminder; twice a second would mean the others rang.
most=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print int(b - a) + 2 }')
check "the bell rings in the alarm minute ($rung in 3.5 s)" test "$rung" -ge 2
check "once a second, for the due reminder only" test "$rung" -le "$most"
check "tmux saw the bell" test "$(tm display-message -p -t main '#{window_bell_flag}')" = 1
term_keys Escape
check "Esc quits with the alarm due" term_wait "[exited] 0" 10
term_finish
