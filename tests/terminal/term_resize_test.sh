#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows a notice instead of the screen; back at 80 x 25
# (or larger) the whole picture returns from the cells, and the program went on meanwhile.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

DEMO="$MEMORA_BUILD/tests/memora_termdemo"
term_start "$TERM_WORK" "$DEMO"
term_wait "Memora terminal check"
BEFORE=$(term_screen)

tm resize-window -t main -x 70 -y 20
check "a 70 x 20 terminal shows the notice" term_wait "Terminal too small: 70 x 20"
check "the notice says the size needed" term_wait "80 x 25"
check "the picture is not drawn into the small terminal" term_wait_gone "Memora terminal check"
term_keys a  # the program still reads keys

tm resize-window -t main -x 80 -y 25
check "back at 80 x 25 the notice goes" term_wait_gone "Terminal too small"
check "the key typed meanwhile was read" term_wait "event 1: key chr 97"
same_but_status() {
    diff <(grep -v "event 1" <<<"$BEFORE" | grep -v waiting) \
        <(term_screen | grep -v "event 1" | grep -v waiting)
}
check "the whole picture is back as it was" same_but_status

tm resize-window -t main -x 100 -y 30
term_keys b
check "a larger terminal goes on showing the picture" term_wait "event 2: key chr 98"
top_left_ok() {
    local got want
    got=$(term_screen | head -25 | while IFS= read -r l; do echo "${l:0:80}"; done)
    want=$(grep -v "event 1" <<<"$BEFORE" | grep -v waiting)
    diff <(grep -v "event 2" <<<"$got") <(echo "$want") >&2 &&
        [ -z "$(term_screen | sed -n '26,30p' | tr -d ' ')" ]
}
check "at the top left, with nothing below row 25" top_left_ok

term_keys M-x
check "the demo ends normally" term_wait "[exited] 0"
term_finish
