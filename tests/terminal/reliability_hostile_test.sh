#!/usr/bin/env bash
# A reminder file whose notes hold terminal control sequences (OSC title and clipboard,
# erase display, DCS, a raw C1 CSI byte, BS, CR, BEL): the bytes memora sends to the
# terminal (tmux pipe-pane) hold only the renderer's own sequences and valid UTF-8 (no
# OSC, DCS, SOS/PM/APC, no stray C1 byte, no BEL: no alarm is due and no box rings), and
# the printed report holds only its own CR LF and form feeds.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
dir="$TERM_WORK/hostile"
mkdir -p "$dir" "$TERM_WORK/bin"
# A stand-in spooler that keeps the report.
printf '#!/bin/sh\ncat >"%s/report"\n' "$TERM_WORK" >"$TERM_WORK/bin/lp"
chmod +x "$TERM_WORK/bin/lp"

day=2024-03-07
serial=$((($(date -u -d "$day" +%s) - $(date -u -d 1899-12-31 +%s)) / 86400))
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
note() { printf '%b' "$1"; }
{
    # date+1, no time, no warning: nothing rings.
    for n in '\e]0;pwned-title\a title' '\e]52;c;aGVsbG8=\a clip' '\e[2J\e[H erase' \
        '\eP1$r\e\\ dcs' '\x9b31m c1' 'back\x08\x08\x08space' 'bell\a\a here' 'ret\rurn' \
        '\e[?1049l\e[?25l modes' '\x1bX sos \x1b\\ \x1b^ pm \x1b\\ \x1b_ apc \x1b\\'; do
        printf ' %d \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\n' $((serial + 2))
        note "$n"
        printf '\r\n'
        note "two $n"
        printf '\r\n'
        note "three $n"
        printf '\r\n'
    done
} >"$dir/Personal.Dat"

tm -f /dev/null new-session -d -s main -x 80 -y 25 -c "$dir" \
    "env PATH=$TERM_WORK/bin:\$PATH TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 faketime '$day 10:00:00' $memora; echo '[exited]' \$?; sleep 600"
tm set-option -t main remain-on-exit on >/dev/null
tm pipe-pane -t main -O "cat >>'$TERM_WORK/out.bytes'"
check "main screen" term_wait "Current Reminder file>>" 10
check "the notes are on the main screen" term_wait "title" 5
# The file's control bytes are read as "?" (the renderer's own BS and ESC stay its own).
check "a note's BS bytes show as ?" term_wait "back???space" 2
check "a note's BEL bytes show as ?" term_wait "bell?? here" 2
# The List command, the edit screen with notes 2 and 3, the print (by their hotkeys).
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text l
check "the list shows them" term_wait "Press <Dwn Arrow> to continue listing-" 5
term_keys Escape
term_wait "Current Reminder file>>" 5 >/dev/null
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text d
sleep 0.5
term_text 1
term_keys Enter
check "the edit screen shows the other notes" term_wait "two" 5
term_keys Escape
term_wait "Current Reminder file>>" 5 >/dev/null
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text p
for ((i = 0; i < 100; i++)); do
    [ -s "$TERM_WORK/report" ] && break
    sleep 0.1
done
sleep 1
check "the report was printed" test -s "$TERM_WORK/report"
term_wait "Current Reminder file>>" 10 >/dev/null || true
term_keys Escape
check "quits normally" term_wait "[exited] 0" 10
sleep 0.3
tm pipe-pane -t main

out="$TERM_WORK/out.bytes"
has() { LC_ALL=C grep -qaP "$1" "$out"; }
check "terminal output captured" test -s "$out"
check "terminal output is valid UTF-8" iconv -f UTF-8 -t UTF-8 "$out" -o /dev/null
check "no OSC (title, clipboard)" bash -c "! LC_ALL=C grep -qaP '\\x1b\\]' '$out'"
check "no DCS, SOS, PM or APC" bash -c "! LC_ALL=C grep -qaP '\\x1b[PX^_]' '$out'"
check "no BEL (no alarm is due)" bash -c "! LC_ALL=C grep -qaP '\\x07' '$out'"
check "no erase-display from the notes' own bytes" bash -c "! LC_ALL=C grep -qaP '\\x1b\\[2J\\x1b\\[H erase' '$out'"
check "the window title is untouched" bash -c "! tmux -L '$TERM_SOCKET' display -p -t main '#{pane_title}' | grep -q pwned"

rep="$TERM_WORK/report"
# No control byte but the report's own CR, LF and FF, and CR only before LF (bytes from
# 128 up are code page 437 letters, as the report sends every text).
check "the report holds no control byte but CR LF and FF" \
    bash -c "! LC_ALL=C grep -qaP '[\\x00-\\x09\\x0b\\x0e-\\x1f\\x7f]' '$rep'"
check "every CR in the report ends a line" bash -c "! LC_ALL=C grep -qaP '\\r(?!\$)' '$rep'"
term_finish
