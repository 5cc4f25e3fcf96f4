#!/usr/bin/env bash
# The terminal backend's key decoding in a real terminal: tmux's own key sequences and
# the other dialects' sequences sent as bytes, each read as exactly one PC key.
source "$(dirname "$0")/lib.sh"

DEMO="$MEMORA_BUILD/tests/memora_termdemo"
term_start "$TERM_WORK" "$DEMO"
term_wait "Memora terminal check"

EVENTS=0
# expect_key NAME TEXT SEND... : sends a key and waits for the next event to be TEXT.
expect_key() {
    local name=$1 want=$2
    shift 2
    "$@"
    EVENTS=$((EVENTS + 1))
    check "$name is $want" term_wait "event $EVENTS: $want" 5
}
keys() { term_keys "$@"; }
bytes() { term_keys -l "$1"; }
hex() { term_keys -H "$@"; }

# The keys as tmux sends them (xterm's sequences).
expect_key "Esc" "key chr 27" keys Escape
expect_key "Alt-M as ESC m" "key ext 50" keys M-m
expect_key "Alt-M as a meta byte" "key ext 50" hex ed

expect_key "Up" "key ext 72" keys Up
expect_key "Down" "key ext 80" keys Down
expect_key "Left" "key ext 75" keys Left
expect_key "Right" "key ext 77" keys Right
expect_key "Home" "key ext 71" keys Home
expect_key "End" "key ext 79" keys End
expect_key "PgUp" "key ext 73" keys PPage
expect_key "PgDn" "key ext 81" keys NPage
expect_key "Ins" "key ext 82" keys IC
expect_key "Del" "key ext 83" keys DC
expect_key "F1" "key ext 59" keys F1
expect_key "F10" "key ext 68" keys F10
expect_key "Ctrl+Left" "key ext 115" keys C-Left
expect_key "Ctrl+Right" "key ext 116" keys C-Right
expect_key "Backspace (127)" "key chr 8" keys BSpace
expect_key "Backspace (Ctrl-H)" "key chr 8" keys C-h
expect_key "Enter (CR)" "key chr 13" keys Enter
expect_key "Enter (LF)" "key chr 13" keys C-j
expect_key "Tab" "key chr 9" keys Tab
expect_key "a letter" "key chr 97" keys a

# Other terminals' forms of the same keys.
expect_key "Home as ESC [ H" "key ext 71" bytes $'\e[H'
expect_key "Home as ESC O H" "key ext 71" bytes $'\eOH'
expect_key "Home as ESC [ 7 ~" "key ext 71" bytes $'\e[7~'
expect_key "End as ESC O F" "key ext 79" bytes $'\eOF'
expect_key "End as ESC [ 8 ~" "key ext 79" bytes $'\e[8~'
expect_key "Ctrl+Left as ESC [ 5 D" "key ext 115" bytes $'\e[5D'
expect_key "Ctrl+Left as ESC O d" "key ext 115" bytes $'\eOd'
expect_key "F1 of the Linux console" "key ext 59" bytes $'\e[[A'

# A character outside ASCII is one key: its code page 437 code, or a refused code.
expect_key "e acute" "key chr 130" bytes "é"
expect_key "the euro sign" "key chr 255" bytes "€"
expect_key "the key after them" "key chr 122" keys z

# A pause reads no keys, and keeps the ones typed meanwhile for afterwards.
expect_key "p" "key chr 112" keys p
keys x
EVENTS=$((EVENTS + 1))
check "a key typed during a pause is read after it" term_wait "event $EVENTS: key chr 120" 8
check "the pause has ended" term_wait "paused" 5

# The bell goes to the terminal, never into the cells.
check "no bell before b" test "$(tm display -p -t main '#{window_bell_flag}')" = 0
expect_key "b" "key chr 98" keys b
bell_rang() { [ "$(tm display -p -t main '#{window_bell_flag}')" = 1 ]; }
check "b rang the terminal's bell" bell_rang
check "the bell wrote no glyph" test "$(term_screen | grep -c '•')" = 1

# The cursor follows the cells' cursor: hidden, then shown at its row and column.
cursor() { tm display -p -t main '#{cursor_flag} #{cursor_y} #{cursor_x}'; }
check "the cursor starts hidden" test "$(cursor | cut -d' ' -f1)" = 0
expect_key "c" "key chr 99" keys c
check "the cursor is shown at row 24 column 60" test "$(cursor)" = "1 23 59"
expect_key "c" "key chr 99" keys c
expect_key "c" "key chr 99" keys c
check "and hidden again" test "$(cursor | cut -d' ' -f1)" = 0

keys M-x
check "Alt-X ends the demo normally" term_wait "[exited] 0"
term_finish
