#!/usr/bin/env bash
# The main menu in a real terminal: Alt-M opens it, the arrows move the bar, Enter, a
# hotkey or two clicks choose, Esc closes it without quitting; the help screen too.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime

rem() { printf ' %d \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\n%s\r\n\r\n\r\n' "$(($1 + 1))" "$2"; }
dir="$TERM_WORK/menus"
mkdir -p "$dir"
{
    rem 35130 "Call the bank"
    rem 35131 "Water the plants"
} >"$dir/Personal.Dat"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"

cell_colour() { term_cell_colour "$@"; }
# The menu's entries are rows 9-19; the bar is yellow on cyan, the rest white on red.
bar_on() { [ "$(cell_colour "$1" 35)" = "93 46" ]; }
sgr_press() { term_keys -l $'\e'"[<0;$2;$1M"$'\e'"[<0;$2;$1m"; }  # row col
no_text() { ! term_screen | grep -qF -- "$1"; }

term_start "$dir" faketime "'1996-03-07 09:00:00'" "$memora"
check "main screen" term_wait "Call the bank" 10

# --- opening, moving, Esc -------------------------------------------------------------------
term_keys M-m
check "Alt-M opens the main menu" term_wait "Menu Exit" 5
check "all eleven entries" term_wait "Select Reminder File" 1
check "the bar on the first entry" bar_on 9
check "the other entries white on red" test "$(cell_colour 10 35)" = "97 41"
term_keys Down Down
check "Down twice moves the bar to the third entry" term_wait_for 5 bar_on 11
term_keys Up Up Up
check "Up from the first entry goes round to the last" term_wait_for 5 bar_on 19
term_keys Escape
check "Esc closes the menu" term_wait_gone "Menu Exit" 5
check "and does not quit" term_wait "Call the bank" 2
# Alt-M reaches only a running program's main screen.
term_keys M-m
check "the program still runs: Alt-M opens the menu again" term_wait "Menu Exit" 5
check "no exit status shown" no_text "[exited]"

# --- Enter chooses ----------------------------------------------------------------------------
term_keys Down Down Down Down Enter
check "Enter on the fifth entry starts the List command" \
    term_wait "Press <Dwn Arrow> to continue listing-" 5
check "the list shows the reminders" term_wait "Water the plants" 2
term_keys Escape
check "Esc leaves the list for the main screen" term_wait "Current Reminder file>>" 5

# --- a hotkey chooses ---------------------------------------------------------------------------
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text "s"
check "the hotkey S opens the file menu" term_wait "Business" 5
check "the main menu is gone" no_text "Menu Exit"
term_keys Escape
check "Esc in the file menu returns to the main screen" term_wait_gone "Business" 5
check "on the same file" term_wait "Current Reminder file>>  Personal" 2

# --- two clicks choose -----------------------------------------------------------------------
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
sgr_press 13 35
check "the first click moves the bar" term_wait_for 5 bar_on 13
# Down moves the bar only while the menu is open: once it has moved, the click before it
# chose nothing.
term_keys Down
check "and chooses nothing yet: the menu still moves" term_wait_for 5 bar_on 14
check "its entries still shown" term_wait "Menu Exit" 1
term_keys Up
term_wait_for 5 bar_on 13 >/dev/null
sgr_press 13 35
check "the second click chooses the List command" \
    term_wait "Press <Dwn Arrow> to continue listing-" 5
term_keys Escape
term_wait "Current Reminder file>>" 5 >/dev/null

# --- Menu Exit, help, quit -----------------------------------------------------------------
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text "m"
check "Menu Exit redraws the main screen" term_wait_gone "Select Reminder File" 5
term_keys M-h
check "Alt-H shows the help screen" term_wait "Press any Key to Continue-" 5
check "with its title" term_wait "- Memora -" 1
term_text "x"
check "any key returns to the main screen" term_wait_gone "Press any Key" 5
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text "q"
check "Quit Memora ends the program" term_wait "[exited] 0" 10
term_finish
