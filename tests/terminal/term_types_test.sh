#!/usr/bin/env bash
# The terminal types memora and the installer meet. A type without cursor addressing
# (dumb) and one the terminfo database does not know are refused with one line that says
# why and exit status 1, and the terminal is left exactly as it was: its modes, the
# normal screen, and not one escape sequence sent. The common types (xterm, linux, vt100,
# screen, tmux-256color) all get the same main screen.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
install="$MEMORA_BUILD/bin/install"
NEEDED="an 80 x 25 terminal such as xterm or the Linux console is needed"

dir="$TERM_WORK/memora"
mkdir -p "$dir"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
# Saturday 10 February 2001 at 10:00A, a week after the faked today.
printf ' 36932 \r\n .4166667 \r\n10:00A\r\n 0 \r\nOT\r\nON\r\nDentist\r\n\r\n\r\n' >"$dir/Personal.Dat"
cp "$dir/Personal.Dat" "$TERM_WORK/Personal.orig"

# --- refused types ---------------------------------------------------------------------
# refused PROGRAM TYPE LINE : PROGRAM under TERM=TYPE, between two readings of the
# terminal's modes; everything the pane receives is recorded from before the start. (A type
# is refused before the program reads the clock or a reminder file: no fake clock needed.)
# The script's last line through the recording: the modes are read, and all the program
# sent is in the file.
recorded_all() { grep -qF -- "-modes read-" "$TERM_WORK/out.bytes" 2>/dev/null; }
refused() {
    local prog=$1 type=$2 line=$3 name
    name="$(basename "$prog") under TERM=$type"
    rm -f "$TERM_WORK"/{before,after,out.bytes}
    cat >"$TERM_WORK/run.sh" <<SCRIPT
read -r go
stty -g >"$TERM_WORK/before"
echo "-begin-"
TERM='$type' "$prog"
echo "-status \$?-"
stty -g >"$TERM_WORK/after"
echo "-modes read-"
SCRIPT
    tm -f /dev/null new-session -d -s main -x 80 -y 25 -c "$dir" \
        "env LANG=C.UTF-8 LC_ALL=C.UTF-8 bash $TERM_WORK/run.sh; sleep 600"
    tm pipe-pane -t main -O "cat >>'$TERM_WORK/out.bytes'"
    term_keys Enter
    check "$name: ends with status 1" term_wait "-status 1-" 10
    check "$name: the recording reached the script's end" term_wait_for 5 recorded_all
    check "$name: the terminal's modes are as before" cmp -s "$TERM_WORK/before" "$TERM_WORK/after"
    check "$name: the normal screen stays" test "$(tm display -p -t main '#{alternate_on}')" = 0
    local said
    said=$(sed -n '/^-begin-/,/^-status/p' "$TERM_WORK/out.bytes" | tr -d '\r' | sed '1d;$d')
    check "$name: one line that says why" test "$said" = "$line"
    check "$name: no escape sequence sent" bash -c "! LC_ALL=C grep -qaP '\\x1b' '$TERM_WORK/out.bytes'"
    end_server
}

refused "$memora" dumb "memora: the terminal type \"dumb\" cannot place the cursor; $NEEDED"
refused "$memora" no-such-terminal "memora: the terminal type \"no-such-terminal\" is unknown; $NEEDED"
refused "$install" dumb "install: the terminal type \"dumb\" cannot place the cursor; $NEEDED"
check "the refused runs left the reminder file as it was" cmp -s "$dir/Personal.Dat" "$TERM_WORK/Personal.orig"
check "and made no other file" test "$(ls -A "$dir" | sort | tr '\n' ' ')" = "MEMORA.CFG Personal.Dat "

# --- types that are driven -------------------------------------------------------------
# The screen inside the moving border and below the running clock: rows 2-24, columns 2-79.
inside() { term_screen | sed -n '2,24p' | cut -c2-79; }
# The first frame is large enough for tmux to take it in more than one read; a capture in
# between sees it in part, so the comparison waits a moment for the whole of it.
same_as_reference() {
    local i
    for ((i = 0; i < 30; i++)); do
        [ "$(inside)" = "$reference" ] && return 0
        sleep 0.1
    done
    diff <(echo "$reference") <(inside) >&2
    return 1
}
reference=
for type in tmux-256color xterm linux vt100 screen; do
    TERM_TYPE=$type term_start "$dir" faketime -f "'@2001-02-03 10:00:00'" "$memora"
    check "TERM=$type: the main screen" term_wait "Current Reminder file>>" 10
    check "TERM=$type: today's date" term_wait "Sat-Feb 3, 2001" 5
    check "TERM=$type: the reminder's line" term_wait "║ Sat-Feb 10, 2001 │10:00A│ Dentist" 5
    # The bottom row is the frame's last: the screen is whole once it shows.
    check "TERM=$type: the bottom row" term_wait "ALT(H) for Help" 5
    if [ -z "$reference" ]; then
        reference=$(inside)
    else
        check "TERM=$type: the same screen as under tmux-256color" same_as_reference
    fi
    term_keys Escape
    check "TERM=$type: Esc quits" term_wait "[exited] 0" 10
    end_server
done

term_finish
