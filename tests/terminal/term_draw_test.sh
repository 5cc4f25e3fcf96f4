#!/usr/bin/env bash
# What the terminal backend draws: all 256 code page 437 glyphs, the PC colours on the
# terminal's colours (blink never as a bright background), frames, and the last cell of
# the screen written without scrolling.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # ${var:i:n} below counts characters

DEMO="$MEMORA_BUILD/tests/memora_termdemo"
term_start "$TERM_WORK" "$DEMO"
term_wait "Memora terminal check"

# --- glyphs ---------------------------------------------------------------------------
NBSP=$'\u00a0'
GRID=(
    " 0   ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼"
    " 1 ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼"
    " 2   ! \" # \$ % & ' ( ) * + , - . /"
    " 3 0 1 2 3 4 5 6 7 8 9 : ; < = > ?"
    " 4 @ A B C D E F G H I J K L M N O"
    " 5 P Q R S T U V W X Y Z [ \\ ] ^ _"
    " 6 \` a b c d e f g h i j k l m n o"
    " 7 p q r s t u v w x y z { | } ~ ⌂"
    " 8 Ç ü é â ä à å ç ê ë è ï î ì Ä Å"
    " 9 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ"
    " A á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »"
    " B ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐"
    " C └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧"
    " D ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀"
    " E α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩"
    " F ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ $NBSP"
)
SCREEN_TEXT=$(term_screen)
mapfile -t LINES <<<"$SCREEN_TEXT"
glyph_row_ok() {
    local i=$1 got=${LINES[$((2 + $1))]}
    [ "${got:0:34}" = "${GRID[$i]}" ] || { echo "row $i: [${got:0:34}]" >&2; return 1; }
}
for i in $(seq 0 15); do
    check "glyph row $(printf %X "$i") shows its 16 code page 437 glyphs" glyph_row_ok "$i"
done
check "a frame of line characters" grep -qF "┌──────────────┐" <<<"$SCREEN_TEXT"
check "the toolkit's double frame" grep -qF "╔[TITLEBOX]═" <<<"$SCREEN_TEXT"

# --- the last cell: writing row 25 column 80 must not scroll ------------------------------
check "row 1 is still the title" test "${LINES[0]:0:22}" = " Memora terminal check"
check "row 25 reaches column 80" test "${LINES[24]:79:1}" = "@"

# --- colours ------------------------------------------------------------------------------
term_read_cells

# The PC colour order on the terminal's: PC 1 blue is terminal 4, PC 4 red is terminal 1 ...
ANSI=(0 4 2 6 1 5 3 7)
fg_code() { if (($1 < 8)); then echo $((30 + ANSI[$1])); else echo $((90 + ANSI[$1 - 8])); fi; }
colour_row_ok() {
    local bg=$1 fg want got bad=0
    for fg in $(seq 0 15); do
        want="$(fg_code "$fg") $((40 + ANSI[bg])) 0 0"
        got=${CELL[$((3 + bg)),$((40 + fg))]:-none}
        if [ "$got" != "$want" ]; then
            echo "fg $fg on bg $bg: got [$got], want [$want]" >&2
            bad=1
        fi
    done
    return $bad
}
for bg in $(seq 0 7); do
    check "all 16 foregrounds on PC background $bg" colour_row_ok "$bg"
done
check "dark grey is the bright black, not bold" test "${CELL[3,48]}" = "90 40 0 0"
check "attribute 8E: yellow, blinking, black background" test "${CELL[11,40]}" = "93 40 1 0"
check "attribute F0: blinking black on light grey, not a bright background" \
    test "${CELL[11,46]}" = "30 47 1 0"

term_keys M-x
check "Alt-X ends the demo" term_wait "[exited] 0"
term_finish
