#!/usr/bin/env bash
# Mouse presses through the terminal's SGR mouse reports: a left press at a cell is
# reported at that cell; presses outside the pointer limits, releases, other buttons and
# the wheel are not presses.
source "$(dirname "$0")/lib.sh"

DEMO="$MEMORA_BUILD/tests/memora_termdemo"
# The pointer is held to rows 3-10, columns 40-55.
term_start "$TERM_WORK" "$DEMO --limits 3 40 10 55"
term_wait "Memora terminal check"

check "the demo turned on mouse reporting in the SGR form" \
    test "$(tm display -p -t main '#{mouse_standard_flag}#{mouse_sgr_flag}')" = "11"

# sgr BUTTON COL ROW M|m : the report a terminal sends for a mouse event.
sgr() { term_keys -l $'\e'"[<$1;$2;$3$4"; }

sgr 0 45 5 M
sgr 0 45 5 m
check "a left press is reported at its cell" term_wait "event 1: press row 5 col 45"
sgr 0 55 10 M
check "a press on the limits' last cell counts" term_wait "event 2: press row 10 col 55"
sgr 16 40 3 M
check "a press with Ctrl held counts" term_wait "event 3: press row 3 col 40"

sgr 0 20 5 M   # left of the limits
sgr 0 45 11 M  # below them
sgr 2 45 5 M   # the right button
sgr 64 45 5 M  # the wheel
sgr 0 45 5 m   # a release alone
term_keys z
check "presses outside the limits and other buttons are not presses" \
    term_wait "event 4: key chr 122"

term_keys M-x
check "the demo ends" term_wait "[exited] 0"
check "mouse reporting is off again" \
    test "$(tm display -p -t main '#{mouse_any_flag}#{mouse_sgr_flag}')" = "00"
term_finish
