#!/usr/bin/env bash
# The terminal is given back in its normal mode on every way out: the normal end, SIGTERM,
# SIGHUP, Ctrl-C and a fatal error (abort); the terminal's modes are those from before, the alternate screen is
# left, the cursor shown and mouse reporting off. In a locale without UTF-8 the demo
# draws its frames with the terminal's line-drawing set and ends cleanly.
source "$(dirname "$0")/lib.sh"

DEMO="$MEMORA_BUILD/tests/memora_termdemo"

# The demo between two readings of the terminal's modes. A handler for INT (not an
# ignore, which the demo would inherit) lets the script go on after Ctrl-C; the abort
# leaves no core file.
cat >"$TERM_WORK/run.sh" <<SCRIPT
trap 'true' INT
ulimit -c 0
stty -g >"$TERM_WORK/before"
"$DEMO"
echo "demo ended \$?"
stty -g >"$TERM_WORK/after"
echo "modes read"
SCRIPT

# The demo in this pane's own session (tmux starts every pane as a session of its own).
demo_pid() {
    local sid
    sid=$(ps -o sid= -p "$(tm display -p -t main '#{pane_pid}')" | tr -d ' ')
    pgrep -s "$sid" -x memora_termdemo | head -1
}
modes_kept() { cmp -s "$TERM_WORK/before" "$TERM_WORK/after"; }
flags() { tm display -p -t main "#{alternate_on} #{cursor_flag} #{mouse_any_flag}#{mouse_sgr_flag}"; }
normal_flags() {
    local f
    f=$(flags)
    [ "$f" = "0 1 00" ] || { echo "alternate, cursor, mouse: $f" >&2; return 1; }
}

# how_it_ends NAME STATUS ACTION... : runs the demo, ends it by ACTION, checks the terminal.
how_it_ends() {
    local name=$1 status=$2
    shift 2
    rm -f "$TERM_WORK/before" "$TERM_WORK/after"
    term_start "$TERM_WORK" "bash $TERM_WORK/run.sh"
    term_wait "Memora terminal check"
    check "$name: the demo took the alternate screen" test "$(flags)" = "1 0 11"
    "$@"
    check "$name: the demo ended with status $status" term_wait "demo ended $status"
    term_wait "modes read" >/dev/null
    check "$name: the terminal's modes are as before" modes_kept
    check "$name: alternate screen left, cursor shown, mouse off" normal_flags
    end_server
}

how_it_ends "Alt-X" 0 term_keys M-x
how_it_ends "SIGTERM" 143 eval 'kill -TERM "$(demo_pid)"'
how_it_ends "SIGHUP" 129 eval 'kill -HUP "$(demo_pid)"'
how_it_ends "Ctrl-C" 130 term_keys C-c
how_it_ends "a fatal error" 134 term_keys '!'

# No UTF-8: the line-drawing set (or ASCII) instead of Unicode, and a clean end.
TERM_LANG=C term_start "$TERM_WORK" "$DEMO"
check "LANG=C: the demo starts" term_wait "Memora terminal check"
frames_drawn() {
    # tmux marks line-drawing characters with SO ... SI around their letters.
    term_screen -e | grep -qF $'\x0elqqqqqqqqqqqqqqk' || term_screen | grep -qF "+--------------+"
}
check "LANG=C: frames drawn with line-drawing characters" frames_drawn
check "LANG=C: letters with accents fall back to plain ones" term_wait " 8 C u e a a a a c e e e i i i A A"
term_keys Up
check "LANG=C: keys still decode" term_wait "event 1: key ext 72"
term_keys M-x
check "LANG=C: the demo ends cleanly" term_wait "[exited] 0"
term_finish
