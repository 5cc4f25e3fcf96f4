#!/usr/bin/env bash
# The Reconfigure screens in a real terminal, as a new user meets them: a new start, a
# border colour tried and dropped with Esc, then all six screens walked, colours and
# formats changed and saved with End; the next start comes up in the saved colours, date
# order and a standing border.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
# The clock starts on Saturday 3 February 2001 and runs on.
on_date=(faketime -f "'@2001-02-03 10:00:00'")
default_cfg() { printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n'; }
saved_cfg() { printf ' 14 \r\n 4 \r\n 0 \r\n 7 \r\n 1 \r\n 0 \r\n 24 \r\n 1 \r\n'; }

restart() {
    tm kill-session -t main 2>/dev/null || true
    term_start "$@"
}
# Row N with its colours, as tmux shows them (SGR per colour change).
coloured_row() { term_screen -e | sed -n "${1}p"; }
# row_has N TEXT : row N, colours included, holds TEXT (colour codes and characters).
row_has() { coloured_row "$1" | grep -qF -- "$2"; }
# The top line without its running clock, to see whether the border moves.
border_row() { term_line 1 | sed 's/[0-9][0-9]:[0-9][0-9]:[0-9][0-9]//'; }
# Samples it for half a second: a moving pattern changes between some two of them (it
# moves ten cells a second), a standing one never does.
border_moves() {
    local first i
    first=$(border_row)
    for ((i = 0; i < 10; i++)); do
        sleep 0.05
        [ "$(border_row)" != "$first" ] && return 0
    done
    return 1
}
not() { ! "$@"; }
on_screen() { term_screen | grep -qF -- "$1"; }

# PC colours as the terminal shows them: 11 light cyan 96, 14 yellow 93, 0 black 30,
# 1 blue 34; backgrounds 1 blue 44, 4 red 41, 3 cyan 46, 7 light grey 47.
ESC=$'\e'

# --- a new start --------------------------------------------------------------------------
dir="$TERM_WORK/cfg"
mkdir -p "$dir"
restart "$dir" "${on_date[@]}" "$memora"
check "new-start box" term_wait "- Optional New Start -" 10
term_keys M-c
check "main screen" term_wait "Current Reminder file>>" 10
check "the default settings file" cmp -s "$dir/MEMORA.CFG" <(default_cfg)
check "border light cyan on blue" row_has 1 "${ESC}[96m${ESC}[44m"
check "the border moves" border_moves
term_keys Escape
check "quits" term_wait "[exited] 0" 10

# One reminder next Saturday, to show the data colour.
printf ' 36932 \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\nDentist\r\n\r\n\r\n' >"$dir/Personal.Dat"

# --- a border colour tried and dropped with Esc -------------------------------------------
restart "$dir" "${on_date[@]}" "$memora"
check "main screen with the reminder" term_wait "Dentist" 10
check "US date order" term_wait "Sat-Feb 10, 2001" 2
term_keys M-m
check "main menu" term_wait "Reconfigure Program" 5
term_keys r
check "screen 1" term_wait "- Screen Configuration-" 5
check "screen 1 text" term_wait "Press <Down Arrow> to Change Border Background Colors" 2
term_keys Down
check "the border turns red at once" term_wait_for 5 row_has 1 "${ESC}[96m${ESC}[41m"
term_keys Escape
check "Esc goes back to the main screen" term_wait_gone "- Screen Configuration-" 5
check "the red border stays for the run" row_has 1 "${ESC}[96m${ESC}[41m"
check "Esc wrote nothing" cmp -s "$dir/MEMORA.CFG" <(default_cfg)

# --- all six screens, saved with End -----------------------------------------------------
term_keys M-m
check "main menu again" term_wait "Reconfigure Program" 5
term_keys r
check "screen 1 again" term_wait "Press <Down Arrow> to Change Border Background Colors" 5
term_keys Right
check "the border turns yellow on red" term_wait_for 5 row_has 1 "${ESC}[93m${ESC}[41m"
term_keys Enter
check "screen 2" term_wait "Do You Prefer the Moving Border?" 5
check "its prompt" term_wait "Please Choose- <Y/N>-" 2
term_keys n
# The screen stays as it was; the border standing still is the sign that N was read.
check "N stops the border" term_wait_for 5 not border_moves
term_keys Enter
check "screen 3" term_wait "Press <Down Arrow> to Change Data Screen Background or" 5
term_keys Down
check "the preview draws the main frame in black on light grey" \
    term_wait_for 5 row_has 2 "${ESC}[30m${ESC}[47m╔"
check "the panel over the preview" on_screen "<Right Arrow> to Change Data Screen Foreground Colors"
term_keys Enter
check "screen 4" term_wait "Press <Down Arrow> to Change Data Colors" 5
term_keys Down
check "the preview shows the reminder in blue" term_wait_for 5 row_has 5 "${ESC}[47m║ ${ESC}[34mSat-Feb 10, 2001"
term_keys Enter
check "screen 5" term_wait "- Time Format-" 5
check "screen 5 text" term_wait "If You Prefer the 12 Hour Time Format Press <1>" 2
term_keys 2
check "24-hour mode chosen" term_wait "24 Hour Time Mode Has Been Selected" 5
term_keys Enter
check "screen 6" term_wait "This section lets you select the European Date Format" 5
term_keys e
check "European order chosen" term_wait "European Format has been selected" 5
check "the title stays on the frame" on_screen "[- Date Format-]"
term_keys Up
check "Up from screen 6 goes to the data colours" term_wait "Press <Down Arrow> to Change Data Colors" 5
term_keys End
check "End goes back to the main screen" term_wait_gone "- Screen Configuration-" 5
check "End saved all eight settings" cmp -s "$dir/MEMORA.CFG" <(saved_cfg)
term_keys Escape
check "quits after saving" term_wait "[exited] 0" 10

# --- the next start uses them -------------------------------------------------------------
restart "$dir" "${on_date[@]}" "$memora"
check "main screen in European order" term_wait "Sat-10 Feb, 2001" 10
check "top line in European order" on_screen "Sat-3 Feb, 2001"
check "border yellow on red" row_has 1 "${ESC}[93m${ESC}[41m"
check "frame black on light grey" row_has 2 "${ESC}[30m${ESC}[47m╔"
check "reminder in blue on light grey" row_has 5 "${ESC}[47m║ ${ESC}[34mSat-10 Feb, 2001"
check "the border stands still" not border_moves
check "the start did not rewrite the file" cmp -s "$dir/MEMORA.CFG" <(saved_cfg)
term_keys Escape
check "quits" term_wait "[exited] 0" 10

term_finish
