#!/usr/bin/env bash
# How the moving border's frames reach the terminal: each one in a single write(), so the
# terminal never shows half a frame. Every reading of the screen shows the whole border as
# one step of its pattern (each cell the shade its side and place give it, all of them in
# the border colours), and between two waits of the program at most one write reaches the
# terminal.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # ${var:i:n} below counts characters

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
dir="$TERM_WORK/memora"
mkdir -p "$dir"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"
# Saturday 10 February 2001 at 10:00A, a week after the faked today, whose date the top
# line shows between the border's stretches.
printf ' 36932 \r\n .4166667 \r\n10:00A\r\n 0 \r\nOT\r\nON\r\nDentist\r\n\r\n\r\n' >"$dir/Personal.Dat"
trace="$TERM_WORK/trace"

term_start "$dir" strace -o "$trace" -e trace=write,poll -- "$(clock_at '2001-02-03 10:00:00')" "$memora"
check "the main screen with the moving border" term_wait "Current Reminder file>>" 10
sleep 1

# The pattern's place of a border cell (1-3): each stretch of the top row counts from its
# left end (the date and the clock part it), the right column from the top, the bottom
# row from the right, the left column from the bottom.
place() {
    local row=$1 col=$2
    if ((row == 1)); then
        if ((col >= 39 && col <= 50)); then
            echo $(((col - 39) % 3 + 1))
        else
            echo $(((col - 1) % 3 + 1))
        fi
    elif ((col == 80)); then
        echo $(((row - 2) % 3 + 1))
    elif ((row == 25)); then
        echo $(((79 - col) % 3 + 1))
    else
        echo $(((25 - row) % 3 + 1))
    fi
}
# whole_border : the screen now shows every border cell as the step the top left corner's
# three cells name, in the border colours (bright cyan on blue).
whole_border() {
    local text row col want got bad=0
    text=$(term_screen)
    term_read_cells
    mapfile -t rows <<<"$text"
    local top=${rows[0]}
    local shades=("${top:0:1}" "${top:1:1}" "${top:2:1}")
    [ "$(printf '%s\n' "${shades[@]}" | sort -u | tr -d '\n')" = "░▒▓" ] || {
        echo "the first three cells are [${shades[*]}]" >&2
        return 1
    }
    cells=()
    for col in $(seq 1 20) $(seq 39 50) $(seq 61 80); do cells+=("1 $col"); done
    for row in $(seq 2 25); do cells+=("$row 80"); done
    for col in $(seq 1 79); do cells+=("25 $col"); done
    for row in $(seq 2 24); do cells+=("$row 1"); done
    for cell in "${cells[@]}"; do
        read -r row col <<<"$cell"
        want=${shades[$(($(place "$row" "$col") - 1))]}
        got=${rows[$((row - 1))]:$((col - 1)):1}
        if [ "$got" != "$want" ] || [ "${CELL[$row,$col]% * *}" != "96 44" ]; then
            echo "cell $row,$col: [$got] ${CELL[$row,$col]:-none}, want [$want] 96 44" >&2
            bad=1
        fi
    done
    return $bad
}
for reading in 1 2 3 4 5 6; do
    check "reading $reading of the screen shows one whole step of the border" whole_border
    sleep 0.13
done

term_keys Escape
check "Esc quits" term_wait "[exited] 0" 10

# The trace between the program's waits (a poll of the terminal and the signal pipe),
# from the tenth wait on: the start-up's full redraw goes out in a few writes.
most_writes_between_waits() {
    awk '/^poll\(\[\{fd=0, events=POLLIN\}, \{fd=/ { if (++waits >= 10 && n > most) most = n; n = 0; next }
         /^write\(1,/ { ++n }
         END { print most + 0, waits + 0 }' "$trace"
}
read -r most waits < <(most_writes_between_waits)
check "the program waited for many frames under the trace ($waits)" test "$waits" -ge 20
check "no more than one write to the terminal between two waits (at most $most)" test "$most" -le 1
check "and the border's frames did write" grep -qE '^write\(1, .*= [0-9]{3,}$' "$trace"

term_finish
