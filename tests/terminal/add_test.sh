#!/usr/bin/env bash
# Adding reminders in a real terminal, as a new user would: Alt-M, Enter on "Add a
# Reminder", then one reminder of each kind with dates, times, warnings and notes typed in;
# the main screen and the reminder file show each of them afterwards.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
dir="$TERM_WORK/add"
mkdir -p "$dir"
: >"$dir/Personal.Dat"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
printf 'Personal.Dat\r\n 0 \r\n' >"$dir/ActFile.Dat"

# row_has ROW TEXT... : every TEXT shows on that screen row.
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
# The reminder file without CRs, one field a line; field N (1..9) of every record.
field() { tr -d '\r' <"$dir/Personal.Dat" | awk -v n="$1" 'NR % 9 == n % 9'; }
fields_are() { test "$(field "$1" | paste -sd '|')" = "$2"; }

# add_one REF KIND DATE TIME WARNING NOTE1 [NOTE2]: the reference number the entry screen
# should show, the kind menu's hotkey, the date, the time with its A/P letter ("" for
# none, then no warning question), the warning ("" for Enter) and the notes.
add_one() {
    local ref=$1 kind=$2 date=$3 time=$4 warn=$5 note1=$6 note2=${7:-}
    term_wait "D Display" 10 || return 1
    term_text "$kind"
    term_wait "Please Enter the date (mm/dy/yr)-" 5 || return 1
    row_has 6 "Record Number-   $ref" || return 1
    term_text "$date"
    term_keys Enter
    term_wait "Enter a time if Needed <hh:mm>-Else <Enter>" 5 || return 1
    if [ -n "$time" ]; then
        term_text "${time%?}"          # the digits, then the A/P letter on its own
        term_keys Enter
        term_text "${time: -1}"
        term_keys Enter
        term_wait "Enter 'Warning Time' in minutes or else <Enter>" 5 || return 1
        [ -n "$warn" ] && term_text "$warn"
        term_keys Enter
    else
        term_keys Enter
    fi
    term_wait "Enter a reminder line <Maximum length is 40 Characters>" 5 || return 1
    term_text "$note1"
    if [ -n "$note2" ]; then
        term_keys Enter
        term_wait "You may enter 2 more 44 character lines with more detail" 5 || return 1
        term_text "$note2"
    fi
    term_keys End
}

term_start "$dir" faketime "'1996-03-07 10:00:00'" "$memora"
check "main screen" term_wait "Current Reminder file>>" 10
term_keys M-m
check "main menu" term_wait "A Add a Reminder" 5
term_keys Enter
check "entry screen" term_wait "Reminder Entry Screen" 5
check "kind menu" term_wait "L Last ??? of Month" 5

check "one time, 9:30 A, warning 15" add_one 1 o 3/7/96 9:30A 15 "Dentist appointment"
check "annual with a detail line" add_one 2 a 3/20/96 "" "" "Anniversary" "Buy flowers"
check "monthly, 2:00 P, no warning" add_one 3 m 3/11/96 2:00P "" "Club meeting"
check "bi-weekly" add_one 4 b 3/8/96 "" "" "Payday"
check "weekly, 10:15 A, warning 5" add_one 5 w 3/9/96 10:15A 5 "Piano lesson"

# The last-weekday kind asks no date: it shows the last Friday of this month.
check "kind menu for the sixth" term_wait "D Display" 10
term_text l
check "weekday menu" term_wait "6 Friday" 5
term_text 6
check "last Friday heading" term_wait "Reminder Type- Last Friday of Month" 5
check "its explanation" term_wait "This reminder will be posted on the last Friday of each month" 2
check "its computed date" term_wait "The Current Date for this Reminder will be -  Fri-Mar 29, 1996" 2
check "its reference number" row_has 6 "Record Number-   6"
check "time prompt without a date prompt" term_wait "Enter a time if Needed" 2
term_keys Enter
term_wait "Enter a reminder line" 5 >/dev/null
term_text "Rent due"
term_keys End

check "the next reminder is offered" term_wait "D Display" 10
term_text o
check "with the next reference number" term_wait "Record Number-   7" 5
term_keys Escape
check "Esc in its date field: back on the main screen" term_wait "Current Reminder file>>" 10

# Sorted by date and time, one reminder on every other row from row 5.
check "row 5: one time" row_has 5 "Thu-Mar 7, 1996" "9:30A" "Dentist appointment" "  1  "
check "row 7: bi-weekly" row_has 7 "Fri-Mar 8, 1996" "Payday" "  2  "
check "row 9: weekly" row_has 9 "Sat-Mar 9, 1996" "10:15A" "Piano lesson" "  3  "
check "row 11: monthly" row_has 11 "Mon-Mar 11, 1996" "2:00P" "Club meeting" "  4  "
check "row 13: annual, marked for its detail" row_has 13 "Wed-Mar 20, 1996" "Anniversary *" "  5  "
check "row 15: last Friday" row_has 15 "Fri-Mar 29, 1996" "Rent due" "  6  "

check "six records of nine lines" test "$(tr -d '\r' <"$dir/Personal.Dat" | wc -l)" = 54
check "every line ends in CR LF" test "$(grep -c $'\r$' "$dir/Personal.Dat")" = 54
check "dates (serial + 1)" fields_are 1 " 35131 | 35132 | 35133 | 35135 | 35144 | 35153 "
check "time texts" fields_are 3 "9:30A||10:15A|2:00P||"
check "warnings" fields_are 4 " 15 | 0 | 5 | 0 | 0 | 0 "
check "kinds" fields_are 5 "OT|BW|WK|MN|YR|FR"
check "status" fields_are 6 "ON|ON|ON|ON|ON|ON"
check "notes" fields_are 7 "Dentist appointment|Payday|Piano lesson|Club meeting|Anniversary *|Rent due"
check "detail line" fields_are 8 "||||Buy flowers|"

term_keys Escape
check "quits" term_wait "[exited] 0" 10
term_finish
