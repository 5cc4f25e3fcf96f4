#!/usr/bin/env bash
# Editing, temporarily deleting and erasing reminders in a real terminal, as a new user
# would: a click on a reminder line opens the action menu, its Display/Edit entry the edit
# screen, where fields are chosen by clicks and the reminder is filed with a click on
# WRITE; then a temporary delete and an erase from the main menu by reference number. The
# main screen and the reminder file show each result.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
dir="$TERM_WORK/edit"
mkdir -p "$dir"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
printf 'Personal.Dat\r\n 0 \r\n' >"$dir/ActFile.Dat"
# record DATE+1 FRACTION TIME WARN KIND STATUS NOTE1 NOTE2 NOTE3
record() { printf '%s\r\n' " $1 " " $2 " "$3" " $4 " "$5" "$6" "$7" "$8" "$9"; }
{
    record 35131 .375 9:00A 0 YR ON "Staff meeting" "" ""
    record 35134 .3784722 9:05A 15 YR ON "Dentist *" "Bring card" "Floor 2"
    record 35139 0 "" 0 MN ON "Car service" "" ""
    record 35162 0 "" 0 MN ON "Rent" "" ""
} >"$dir/Personal.Dat"

row_has() {
    local line
    line=$(term_line "$1")
    shift
    local t
    for t in "$@"; do
        if [[ $line != *"$t"* ]]; then
            echo "row lacks '$t': $line" >&2
            return 1
        fi
    done
}
# The reminder file without CRs; field N (1..9) of every record, joined by "|".
fields_are() {
    test "$(tr -d '\r' <"$dir/Personal.Dat" | awk -v n="$1" 'NR % 9 == n % 9' | paste -sd '|')" = "$2"
}
# click ROW COL: a left press and its release, as the terminal reports them (SGR form).
click() {
    term_keys -l $'\e'"[<0;$2;$1M"
    term_keys -l $'\e'"[<0;$2;$1m"
}

term_start "$dir" faketime "'1996-03-07 10:00:00'" "$memora"
check "main screen" term_wait "Current Reminder file>>" 10
check "dentist on row 7" row_has 7 "Sun-Mar 10, 1996" "9:05A" "Dentist *" "  2  "

# --- Display/Edit by clicks -----------------------------------------------------------------
click 7 40
check "action menu" term_wait "Display/Edit" 5
click 19 35  # the first click on an entry highlights it, the second chooses it
click 19 35
check "edit screen" term_wait "Reminder Display/Edit Screen" 5
check "its reference number and kind" row_has 6 "Refer. Number-     2" "Annual"
check "its date line" row_has 8 " 3/10/96  Sun-Mar 10,1996" "9:05A"
check "its notes" row_has 10 "Dentist *"
check "its warning" row_has 16 "Warning Time (Minutes)-   15"

click 8 62             # the time field
term_text "10:30"
term_keys Enter        # taken over; note 1 is open
check "time shown again" term_wait "10:30A" 3
click 14 30            # note 3
term_text "Floor 5"
term_keys Enter
click 16 40            # the warning: typed, then dropped by the click on WRITE
term_text "99"
click 18 70            # WRITE
check "filed: back on the main screen" term_wait "Current Reminder file>>" 10
check "edited time on the main screen" row_has 7 "Sun-Mar 10, 1996" "10:30A" "Dentist *" "  2  "
check "time text in the file" fields_are 3 "9:00A|10:30A||"
check "time fraction in the file" fields_are 2 " .375 | .4375 | 0 | 0 "
check "note 3 in the file" fields_are 9 "|Floor 5||"
check "warning kept (the typed 99 was dropped)" fields_are 4 " 0 | 15 | 0 | 0 "

# --- Temporary delete from the main menu ------------------------------------------------------
term_keys M-m
check "main menu" term_wait "T Temporary Delete" 5
term_text t
check "delete list" term_wait "Enter the reference number for the reminder to be deleted" 5
check "listed with its status at column 74" row_has 6 "Car service" " 3      ON"
term_text 3
term_keys Enter
check "back on the main screen" term_wait "Current Reminder file>>" 10
check "car service hidden" bash -c "! tmux -L '$TERM_SOCKET' capture-pane -t main -p | grep -q 'Car service'"
check "rent moves up to row 9" row_has 9 "Rent" "  4  "
check "status TD in the file, order unchanged" fields_are 6 "ON|ON|TD|ON"
check "notes in the file" fields_are 7 "Staff meeting|Dentist *|Car service|Rent"

# --- Erase from the main menu ---------------------------------------------------------------
term_keys M-m
check "main menu again" term_wait "E Erase a Reminder" 5
term_text e
check "erase list" term_wait "Enter the reference number for the reminder to be deleted" 5
term_text 1
term_keys Enter
check "back on the main screen after the erase" term_wait "Current Reminder file>>" 10
check "staff meeting gone, the dentist is number 1" row_has 5 "Sun-Mar 10, 1996" "Dentist *" "  1  "
check "rent renumbered" row_has 7 "Rent" "  3  "
check "three records left in the file" test "$(tr -d '\r' <"$dir/Personal.Dat" | wc -l)" = 27
check "notes after the erase" fields_are 7 "Dentist *|Car service|Rent"
check "status after the erase" fields_are 6 "ON|TD|ON"
check "every line ends in CR LF" test "$(grep -c $'\r$' "$dir/Personal.Dat")" = 27

term_keys Escape
check "quits" term_wait "[exited] 0" 10
term_finish
