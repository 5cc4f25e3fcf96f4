#!/usr/bin/env bash
# A reminder file whose texts hold control bytes: terminal control sequences in the notes
# (OSC title and clipboard, erase display, DCS, a raw C1 CSI byte, mode changes, SOS/PM/
# APC, colours, BS, BEL) and every other control code in the time text and the three notes of one
# reminder. Through the start, PgDn, List, Display/Edit with its reference list and Esc,
# and Print:
#   - the file stays byte for byte what it was (nothing changed a reminder);
#   - every screen shows each byte as its code page 437 glyph in a cell of its own;
#   - the bytes memora sends to the terminal (tmux pipe-pane, from before the start) hold
#     only the renderer's own sequences and valid UTF-8: no OSC, DCS, SOS/PM/APC, no stray
#     C1 byte, no BEL (no alarm is due and no box rings), no control code of the file's;
#   - the printed report shows them as "?" and holds only its own CR LF and form feeds.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
dir="$TERM_WORK/hostile"
mkdir -p "$dir" "$TERM_WORK/bin"
# A stand-in spooler that keeps the report, whole once it has its name.
printf '#!/bin/sh\ncat >"%s/report.part" && mv "%s/report.part" "%s/report"\n' \
    "$TERM_WORK" "$TERM_WORK" "$TERM_WORK" >"$TERM_WORK/bin/lp"
chmod +x "$TERM_WORK/bin/lp"

day=2024-03-07
serial=$((($(date -u -d "$day" +%s) - $(date -u -d 1899-12-31 +%s)) / 86400))
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
note() { printf '%b' "$1"; }
# The control codes of the first reminder, by the glyph each shows as.
TIME_TEXT='9\a\f30A'                                # 9•♀30A
NOTE1='tab\there ff\f sub\x1a del\x7f'              # tab○here ff♀ sub→ del⌂
NOTE2='ctl \x01\x02\x03\x04\x05\x06 \x0b\x0e\x0f\x10\x11'  # ctl ☺☻♥♦♣♠ ♂♫☼►◄
NOTE3='more \x12\x13\x14\x15\x16\x17\x18\x19\x1c\x1d\x1e\x1f'  # more ↕‼¶§▬↨↑↓∟↔▲▼
{
    # In the file's own order (date and time) and its own number forms, so that a save
    # that changes nothing writes nothing. 9:30A with no warning: nothing rings.
    printf ' %d \r\n .3958333 \r\n' $((serial + 2))
    note "$TIME_TEXT"
    printf '\r\n 0 \r\nOT\r\nON\r\n'
    note "$NOTE1\r\n$NOTE2\r\n$NOTE3\r\n"
    # A lone CR is left out: the writer ends a note at it, so that no reader can take it
    # for a line end.
    for n in '\e]0;pwned-title\a title' '\e]52;c;aGVsbG8=\a clip' '\e[2J\e[H erase' \
        '\eP1$r\e\\ dcs' '\x9b31m c1' 'back\x08\x08\x08space' 'bell\a\a here' \
        '\e[?1049l\e[?25l modes' '\x1bX sos \x1b\\ \x1b^ pm \x1b\\ \x1b_ apc \x1b\\' \
        '\e[31m red \e[0m'; do
        printf ' %d \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\n' $((serial + 3))
        note "$n\r\ntwo $n\r\nthree $n\r\n"
    done
} >"$dir/Personal.Dat"
cp "$dir/Personal.Dat" "$TERM_WORK/Personal.orig"
unchanged() { cmp -s "$dir/Personal.Dat" "$TERM_WORK/Personal.orig"; }

# The screen's text from ROW, COL for LEN cells (one character a cell in UTF-8).
screen_at() {
    local LC_ALL=C.UTF-8 line
    line=$(term_line "$1")
    echo "${line:$(($2 - 1)):$3}"
}
# shows ROW COL TEXT : TEXT stands at ROW, COL, one character a cell.
shows() {
    local LC_ALL=C.UTF-8
    [ "$(screen_at "$1" "$2" "${#3}")" = "$3" ] || {
        echo "row $1 col $2: '$(screen_at "$1" "$2" "${#3}")', not '$3'" >&2
        return 1
    }
}

# Everything the pane receives is recorded from before memora starts.
tm -f /dev/null new-session -d -s main -x 80 -y 25 -c "$dir" \
    "read -r go; env PATH=$TERM_WORK/bin:\$PATH TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 faketime '$day 10:00:00' $memora; echo '[exited]' \$?; sleep 600"
tm set-option -t main remain-on-exit on >/dev/null
tm pipe-pane -t main -O "cat >>'$TERM_WORK/out.bytes'"
term_keys Enter

# --- the main screen and PgDn ----------------------------------------------------------
check "main screen" term_wait "Current Reminder file>>" 10
check "the notes are on the main screen" term_wait "title" 5
check "main screen: the time text's BEL and FF as glyphs" shows 5 22 "9•♀30A"
check "main screen: TAB, FF, SUB and DEL as glyphs" shows 5 30 "tab○here ff♀ sub→ del⌂ "
check "main screen: ESC and BEL as glyphs" term_wait "←]0;pwned-title• title" 2
check "main screen: BS as glyphs" term_wait "back◘◘◘space" 2
check "main screen: BEL as glyphs" term_wait "bell•• here" 2
check "the file is unchanged after the start" unchanged
term_keys NPage
check "PgDn shows the next page" term_wait "←[31m red ←[0m" 5
check "the file is unchanged after PgDn" unchanged
term_keys Home
term_wait "tab○here" 5 >/dev/null || true

# --- List ------------------------------------------------------------------------------
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text l
check "the list" term_wait "Press <Dwn Arrow> to continue listing-" 5
check "List: the glyphs in their cells" shows 4 18 "tab○here ff♀ sub→ del⌂."
term_keys Escape
term_wait "Current Reminder file>>" 5 >/dev/null
check "the file is unchanged after List" unchanged

# --- Display/Edit: the reference list, the edit screen, Esc -----------------------------
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text d
check "the reference list" term_wait "Enter the reference number" 5
check "reference list: the glyphs in their cells" shows 4 18 "tab○here ff♀ sub→ del⌂."
term_text 1
term_keys Enter
check "the edit screen" term_wait "Reminder Display/Edit Screen" 5
check "edit screen: the time text" shows 8 62 "9•♀30A"
check "edit screen: note 1" shows 10 26 "tab○here ff♀ sub→ del⌂ "
check "edit screen: note 2" shows 12 26 "ctl ☺☻♥♦♣♠ ♂♫☼►◄ "
check "edit screen: note 3" shows 14 26 "more ↕‼¶§▬↨↑↓∟↔▲▼ "
term_keys Escape
term_wait "Current Reminder file>>" 5 >/dev/null
check "the file is unchanged after Display/Edit and Esc" unchanged

# --- Print -----------------------------------------------------------------------------
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text p
printed() { [ -s "$TERM_WORK/report" ]; }
check "the report was printed" term_wait_for 10 printed
term_wait "Current Reminder file>>" 10 >/dev/null || true
check "the file is unchanged after Print" unchanged
term_keys Escape
check "quits normally" term_wait "[exited] 0" 10
check "the file is unchanged at the end" unchanged
# The shell's line after memora's end closes the recording: all memora sent is before it.
recorded_all() { grep -qaF "[exited] 0" "$TERM_WORK/out.bytes"; }
check "the recording reached memora's end" term_wait_for 5 recorded_all
tm pipe-pane -t main

out="$TERM_WORK/out.bytes"
check "terminal output captured" test -s "$out"
check "terminal output is valid UTF-8" iconv -f UTF-8 -t UTF-8 "$out" -o /dev/null
check "no OSC (title, clipboard)" bash -c "! LC_ALL=C grep -qaP '\\x1b\\]' '$out'"
check "no DCS, SOS, PM or APC" bash -c "! LC_ALL=C grep -qaP '\\x1b[PX^_]' '$out'"
check "no BEL (no alarm is due)" bash -c "! LC_ALL=C grep -qaP '\\x07' '$out'"
check "no erase-display from the notes' own bytes" bash -c "! LC_ALL=C grep -qaP '\\x1b\\[2J\\x1b\\[H erase' '$out'"
# The renderer's own controls are ESC, BS, CR, LF and SI (and a tab may move the cursor);
# none of the file's other control codes may reach the terminal.
check "no control code of the file's" \
    bash -c "! LC_ALL=C grep -qaP '[\\x00-\\x07\\x0b\\x0c\\x0e\\x10-\\x1a\\x1c-\\x1f\\x7f]' '$out'"
check "the window title is untouched" bash -c "! tmux -L '$TERM_SOCKET' display -p -t main '#{pane_title}' | grep -q pwned"

rep="$TERM_WORK/report"
# The texts' controls print as "?"; no control byte but the report's own CR, LF and FF,
# and CR only before LF. The spooler gets UTF-8 (bytes from 128 up are letters).
check "the report shows the controls as ?" grep -qaF "tab?here ff? sub? del?" "$rep"
check "the report's other notes too" grep -qaF "?]0;pwned-title? title" "$rep"
check "the report holds no control byte but CR LF and FF" \
    bash -c "! LC_ALL=C grep -qaP '[\\x00-\\x09\\x0b\\x0e-\\x1f\\x7f]' '$rep'"
check "every CR in the report ends a line" bash -c "! LC_ALL=C grep -qaP '\\r(?!\$)' '$rep'"
check "the report is valid UTF-8" iconv -f UTF-8 -t UTF-8 "$rep" -o /dev/null
term_finish
